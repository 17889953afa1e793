#pragma once

#include "chessbrd.h"

#include <string>
#include <vector>

/// Attaches a handler to every event of a board and writes one line per event raised,
/// naming the event and its squares, so tests can compare the order with a list.
class EventLog {
public:
    explicit EventLog(TChessBrd &board) {
        auto squares = [this](const char *name) {
            return [this, name](TChessBrd *, Square from, Square to) {
                lines.push_back(std::string(name) + " " + std::to_string(from) + "-" +
                                std::to_string(to));
            };
        };
        auto notify = [this](const char *name) {
            return [this, name](TChessBrd *) { lines.emplace_back(name); };
        };
        board.OnLegalMove = squares("LegalMove");
        board.OnCheck = squares("Check");
        board.OnMate = squares("Mate");
        board.OnStaleMate = squares("StaleMate");
        board.OnCastle = squares("Castle");
        board.OnCapture = [this](TChessBrd *, Square, Square, char piece) {
            lines.push_back(std::string("Capture ") + piece);
        };
        board.OnIllegalMove = [this](TChessBrd *, Square sq) {
            lines.push_back("IllegalMove " + std::to_string(sq));
        };
        board.OnDraw = notify("Draw");
        board.OnNoMatingMaterial = notify("NoMatingMaterial");
        board.OnThreefoldPosition = notify("ThreefoldPosition");
        board.OnFiftyMoves = notify("FiftyMoves");
        board.OnPaint = notify("Paint");
    }

    std::vector<std::string> lines;
};
