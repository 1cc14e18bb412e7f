// SPDX-License-Identifier: MIT
#pragma once

#include <wx/dynarray.h>

#include <initializer_list>
#include <vector>

// wxArrayInt <-> std::vector, so lists compare and print in test messages.
inline wxArrayInt Ints(std::initializer_list<int> values)
{
    wxArrayInt list;
    for (int value : values) {
        list.Add(value);
    }
    return list;
}

inline wxArrayInt Ints(const std::vector<int>& values)
{
    wxArrayInt list;
    for (int value : values) {
        list.Add(value);
    }
    return list;
}

inline std::vector<int> ToVector(const wxArrayInt& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// What one of the models' list getters appends to an empty list.
template <class Model>
std::vector<int> Collect(Model& model, bool (Model::*get)(wxArrayInt&))
{
    wxArrayInt list;
    (model.*get)(list);
    return ToVector(list);
}
