// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"

class ExportCommands;
class PlaybackCommands;
class RhythmFiles;
class RhythmSession;
class SoundSetChooser;
class wxFrame;
class wxMenu;
class wxWindow;

// The items of the File, Edit, View, Sounds, Options and Help menus, bound
// to the objects that do their work: the File menu's to RhythmFiles and
// ExportCommands, Undo and Redo to the session, the Sounds menu's to the
// sound sets, View > Strip to the strip, Help's to the help window, the
// diagnostics and the about box. It keeps the title and the Edit menu's Undo
// and Redo in step with the session.
class MenuCommands : public SessionObserver
{
public:
    // The menu bar of `frame` is bound; every object must outlive this one.
    // strip: the window View > Strip shows and hides, may be null.
    MenuCommands(wxFrame& frame, RhythmSession& session, RhythmFiles& files, ExportCommands& exports,
                 PlaybackCommands& playback, SoundSetChooser& sets, wxWindow* strip);
    ~MenuCommands() override;
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;

    void FileStateChanged() override;
    void HistoryChanged() override;

private:
    void BindFileMenu();
    // The Edit menu's items follow the history; Ctrl+Y redoes as well; the
    // wheel commands follow them.
    void ConnectEditMenu();
    // Options > Loop Until They Line Up: asks how many times, then sets every
    // wheel's loops.
    void LoopUntilLinedUp();

    wxFrame& m_frame;
    RhythmSession& m_session;
    RhythmFiles& m_files;
    ExportCommands& m_exports;
    PlaybackCommands& m_playback;
    SoundSetChooser& m_sets;
    wxWindow* m_strip;
    // The Edit menu, whose Undo and Redo follow the session's history.
    wxMenu* m_editMenu = nullptr;
};
