#pragma once

#include <QStringList>

/// Every clip name the programs say, as they say it: pieces with their colour, the 64
/// squares, rank numbers, piece words, the letter echo's clips (digits, both letter cases,
/// the blank) and the word clips. The clip set must hold a file for each.
QStringList ClipVocabulary();

/// The 37 built-in letter clips: "L0" .. "L9", "LA" .. "LZ", "LESP".
QStringList LetterResourceNames();
