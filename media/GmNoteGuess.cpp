// SPDX-License-Identifier: MIT
#include "GmNoteGuess.h"

#include <wx/tokenzr.h>
#include <wx/wxcrt.h>

#include <vector>

namespace {

// Most particular first: the first entry all of whose words the name has
// gives the note.
struct Guess
{
    std::vector<const char*> words;
    int note;
};

const std::vector<Guess>& Guesses()
{
    static const std::vector<Guess> guesses = {
        {{"open", "hat"}, 46},     {{"open", "hihat"}, 46},  {{"open", "hh"}, 46},      {{"oh"}, 46},
        {{"pedal", "hat"}, 44},    {{"pedal", "hihat"}, 44}, {{"foot", "hat"}, 44},     {{"closed", "hat"}, 42},
        {{"hihat"}, 42},           {{"hat"}, 42},            {{"hh"}, 42},              {{"ch"}, 42},
        {{"side", "stick"}, 37},   {{"sidestick"}, 37},      {{"rim"}, 37},             {{"cross", "stick"}, 37},
        {{"electric", "snare"}, 40}, {{"snare"}, 38},        {{"sd"}, 38},              {{"clap"}, 39},
        {{"kick"}, 36},            {{"bass", "drum"}, 36},   {{"bd"}, 36},              {{"kik"}, 36},
        {{"floor", "tom"}, 41},    {{"low", "tom"}, 45},     {{"lo", "tom"}, 45},       {{"mid", "tom"}, 47},
        {{"high", "tom"}, 50},     {{"hi", "tom"}, 50},      {{"tom"}, 47},             {{"ride", "bell"}, 53},
        {{"cowbell"}, 56},         {{"ride"}, 51},           {{"crash"}, 49},           {{"china"}, 52},
        {{"splash"}, 55},          {{"tambourine"}, 54},     {{"tamb"}, 54},            {{"vibraslap"}, 58},
        {{"high", "bongo"}, 60},   {{"hi", "bongo"}, 60},    {{"low", "bongo"}, 61},    {{"bongo"}, 60},
        {{"mute", "conga"}, 62},   {{"open", "conga"}, 63},  {{"low", "conga"}, 64},    {{"conga"}, 63},
        {{"high", "timbale"}, 65}, {{"low", "timbale"}, 66}, {{"timbale"}, 65},         {{"high", "agogo"}, 67},
        {{"low", "agogo"}, 68},    {{"agogo"}, 67},          {{"cabasa"}, 69},          {{"maraca"}, 70},
        {{"shaker"}, 70},          {{"whistle"}, 71},        {{"guiro"}, 73},           {{"clave"}, 75},
        {{"woodblock"}, 76},       {{"wood", "block"}, 76},  {{"block"}, 76},           {{"cuica"}, 79},
        {{"triangle"}, 81},        {{"bell"}, 56},           {{"cymbal"}, 49},
    };
    return guesses;
}

// True when one of the name's words starts with word ("kicks", "claves");
// a word of one or two letters ("hh", "bd", "hi") only as a whole word, so
// "ch" is not "china".
bool HasWord(const wxArrayString& words, const char* word)
{
    const bool whole = wxString(word).length() <= 2;
    for (const wxString& w : words) {
        if (whole ? w == word : w.StartsWith(word)) {
            return true;
        }
    }
    return false;
}

} // namespace

int GuessGmNote(const wxString& name)
{
    // Words split at anything not a letter: "Kick_01", "hi-hat" ("hi",
    // "hat"), "808 Clap".
    wxString letters = name.Lower();
    for (wxString::iterator c = letters.begin(); c != letters.end(); ++c) {
        if (!wxIsalpha(*c)) {
            *c = ' ';
        }
    }
    const wxArrayString words = wxStringTokenize(letters, " ", wxTOKEN_STRTOK);
    for (const Guess& guess : Guesses()) {
        bool all = true;
        for (const char* word : guess.words) {
            all = all && HasWord(words, word);
        }
        if (all) {
            return guess.note;
        }
    }
    return -1;
}
