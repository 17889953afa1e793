#include "drawrules.h"

#include "square.h"

bool IsDeadPosition(const std::string &position) {
    int minors = 0;
    int knights = 0;
    bool bishopOnLight = false;
    bool bishopOnDark = false;
    for (int i = 0; i < 64 && i < static_cast<int>(position.size()); ++i) {
        switch (position[i]) {
        case 'P':
        case 'p':
        case 'R':
        case 'r':
        case 'Q':
        case 'q':
            return false;
        case 'N':
        case 'n':
            ++minors;
            ++knights;
            break;
        case 'B':
        case 'b':
            ++minors;
            (IsLightSquare(i + 1) ? bishopOnLight : bishopOnDark) = true;
            break;
        default:
            break;
        }
    }
    if (minors <= 1)
        return true;
    return knights == 0 && !(bishopOnLight && bishopOnDark);
}
