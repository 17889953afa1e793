#pragma once

#include <string>
#include <vector>

/// What the registration form shows: the values typed so far (never the password) and the
/// problems found, each tied to the field it concerns.
struct RegistrationForm {
    /// One problem with one field.
    struct Problem {
        /// The field's id: "txtlogin", "txtnome", "txtpws" or "txtpws2".
        std::string field;
        /// The message in Portuguese.
        std::string message;
    };
    std::string login;
    std::string name;
    std::vector<Problem> problems;
};

/// The registration page: a plain form with a label on every field, the problems first in
/// an alert a screen reader announces, each field with its own problem tied to it.
std::string RegistrationPage(const RegistrationForm &form);

/// The page after an account was made.
std::string RegistrationDonePage(const std::string &login, const std::string &name);

/// The site's first page, at "/": where to play in the browser, register, or get the
/// desktop programs.
std::string HomePage();

/// The download page the game centre opens when the server names another version.
std::string DownloadPage();
