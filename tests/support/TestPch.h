// SPDX-License-Identifier: MIT
// The headers nearly every test source includes; precompiled once for all.
#pragma once
#include <gtest/gtest.h>
#include <wx/wx.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>
#include <wx/xml/xml.h>
#include <wx/uiaction.h>
#include <wx/config.h>
#include <wx/ffile.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
