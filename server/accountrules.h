#pragma once

#include <string>
#include <string_view>

/// The login dialog of the game centre takes at most 10 characters.
inline constexpr std::size_t MaximumLoginLength = 10;
/// The login dialog's password field takes at most 8 characters.
inline constexpr std::size_t MaximumPasswordLength = 8;
/// A shorter password is too easy to guess.
inline constexpr std::size_t MinimumPasswordLength = 4;
/// Names are spoken and listed; a long one only slows the list down.
inline constexpr std::size_t MaximumNameLength = 30;

/// Why a login cannot be used, in Portuguese for the person registering; empty when it can.
/// Logins hold letters (Portuguese accents included), digits, ".", "_" and "-".
std::string LoginProblem(std::string_view login);

/// Why a name cannot be used; empty when it can. Names are spoken in the user list, so a
/// name starts with a letter (after any blanks) and holds nothing a screen reader passes over in
/// silence (controls, which would also break the presence lines, zero-width and bidirectional
/// format characters, Hangul fillers, the braille blank); and no double quote (the centre
/// quotes the name to start a game). So that no name is made to look like another, its
/// letters are plain ones (no full-width or mathematical variants) of one script.
std::string NameProblem(std::string_view name);

/// Why a password cannot be used; empty when it can.
std::string PasswordProblem(std::string_view password);
