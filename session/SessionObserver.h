// SPDX-License-Identifier: MIT
#pragma once

// What a view of the session is told, after the change: it reads what it
// shows back from the session. Every call does nothing unless overridden, so
// a view takes only what it shows. An action tells each thing it changed once
// and tells nothing when it changed nothing.
class SessionObserver
{
public:
    virtual ~SessionObserver() = default;

    // What one wheel holds or how it plays changed (slots, loops, turn
    // length, swing, mute, hidden slots); wheel counted from 0.
    virtual void WheelChanged(int wheel) { (void)wheel; }
    // The tempo changed.
    virtual void TempoChanged() {}
    // The practice settings changed (count-in, click, trainer, drill).
    virtual void PracticeChanged() {}
    // Wheels were added or taken away (the shown ones or the unshown ones).
    virtual void WheelCountChanged() {}
    // Anything may have changed: a rhythm was opened or started, or an edit
    // was undone or redone. Views show the whole rhythm again.
    virtual void RhythmReplaced() {}
    // Playing, repeat or the position changed.
    virtual void TransportChanged() {}
    // The transport ticked: the wheels and the playhead are somewhere else
    // (RhythmSession::GetTransport().m_tick). Told many times a second while
    // playing, once at the start and once at the end.
    virtual void TransportMoved() {}
    // The current file, whether the rhythm is modified, or the title.
    virtual void FileStateChanged() {}
    // Whether there is something to undo or redo, or their labels.
    virtual void HistoryChanged() {}
};
