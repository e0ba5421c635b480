#pragma once

#include "platform/SjisText.h"

#include <QString>

class SeatGroups;
class SeatLayout;

// A settings file: the layout in sections "0" to "5" (a key per row), its
// 班 in section "班" (a key per row, the 班 of the row's positions from the
// left: "0=1,1,2,2,3,3"), and the options in section "設定".
namespace settings {

// The options as the window shows them.
struct Options {
    QString title;
    QString folder;  // where the roster dialogs start
    QString folder2; // where the settings dialogs start
    bool neighbourRule = false;
    // How many past seat changes the neighbour rule looks at, 1 to 10.
    int rounds = 1;
    // The printout shows each seat's 班 (班の番号を印刷=1).
    bool printGroupNumbers = false;
    // The printout has a second page listing the 班 (班の一覧を印刷=1).
    bool printGroupList = false;
};

// The bytes the file held for the title and the two folders. While the text
// shown is unchanged they go back to the file as they came, also where
// Shift-JIS decoding cannot show them exactly (bytes that are no character,
// codes that share a character).
struct StoredBytes {
    SjisText title;
    SjisText folder;
    SjisText folder2;
};

// Reads the layout's cells, its 班 and the options; a missing file or key
// reads as its default, and a 班 that is no number from 1 to
// SeatGroups::maxGroup as none.
Options load(const QString &path, SeatLayout &layout, SeatGroups &groups, StoredBytes &stored);

// Writes the layout, its 班 and the options key by key, keeping the rest of
// the file. Without any 班 the file holds no section "班": one it had goes.
// A title that Shift-JIS cannot hold on one line raises KiraboError, with
// the layout and its 班 already written; a folder it cannot hold is not
// remembered.
void save(const QString &path, const SeatLayout &layout, const SeatGroups &groups, const Options &options,
          const StoredBytes &stored);

} // namespace settings
