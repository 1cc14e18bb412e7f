// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"

#include <string>
#include <vector>

// Writes down what a session told, in order, one word each: "wheel 0",
// "tempo", "practice", "wheel count", "rhythm", "transport", "moved", "file",
// "history".
class RecordingSessionObserver : public SessionObserver
{
public:
    void WheelChanged(int wheel) override { m_told.push_back("wheel " + std::to_string(wheel)); }
    void TempoChanged() override { m_told.push_back("tempo"); }
    void PracticeChanged() override { m_told.push_back("practice"); }
    void WheelCountChanged() override { m_told.push_back("wheel count"); }
    void RhythmReplaced() override { m_told.push_back("rhythm"); }
    void TransportChanged() override { m_told.push_back("transport"); }
    void TransportMoved() override { m_told.push_back("moved"); }
    void FileStateChanged() override { m_told.push_back("file"); }
    void HistoryChanged() override { m_told.push_back("history"); }

    std::vector<std::string> m_told;
};
