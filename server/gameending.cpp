/*
 * Maps each game ending to three words: the key the database stores, the Portuguese name players
 * read, and the PGN Termination tag's value. One table holds them, with its rows in the enum's
 * order, so lookups by ending index the table directly. EndingOfKey goes the other way by scanning
 * the keys in order.
 */
#include "gameending.h"

#include <array>

namespace {

// One row per ending: row i belongs to the enumerator whose value is i.
struct EndingWords {
    std::string_view key;
    std::string_view name;
    std::string_view termination;
};

// In the order of GameEnding.
constexpr std::array<EndingWords, 13> Words = {{
    {"mate", "xeque-mate", "normal"},
    {"resignation", "abandono", "normal"},
    {"time-out", "tempo esgotado", "time forfeit"},
    {"agreement", "acordo", "normal"},
    {"repetition", "repetição", "normal"},
    {"fifty-moves", "regra dos 50 lances", "normal"},
    {"seventy-five-moves", "regra dos 75 lances", "normal"},
    {"stalemate", "afogamento", "normal"},
    {"dead-position", "posição sem mate possível", "normal"},
    {"interruption", "interrupção", "abandoned"},
    {"abort", "partida anulada", "abandoned"},
    {"inactivity", "inatividade", "abandoned"},
    {"adjudication", "decisão do administrador", "adjudication"},
}};

} // namespace

std::string_view EndingKey(GameEnding ending) {
    return Words[static_cast<std::size_t>(ending)].key;
}

// For example, "stalemate" matches row 7 and yields GameEnding::Stalemate.
std::optional<GameEnding> EndingOfKey(std::string_view key) {
    for (std::size_t i = 0; i < Words.size(); ++i)
        if (Words[i].key == key)
            return static_cast<GameEnding>(i);
    // A key that matches no row gives nothing.
    return std::nullopt;
}

std::string_view EndingName(GameEnding ending) {
    return Words[static_cast<std::size_t>(ending)].name;
}

std::string_view PgnTermination(GameEnding ending) {
    return Words[static_cast<std::size_t>(ending)].termination;
}
