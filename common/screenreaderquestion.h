#pragma once

#include <QString>
#include <functional>

/// The question a program asks at its first start when the desktop does not make clear
/// whether a screen reader runs.
inline const QString kScreenReaderQuestion = QStringLiteral("Você usa um leitor de tela?");

/// Asks the question in a box with "Sim" and "Não" (also the keys S and N), handing it to
/// `say` as well, so that a player with no screen reader hears it too. True for "Sim";
/// "Não", Escape and closing the box answer no.
bool AskScreenReaderQuestion(const std::function<void(const QString &)> &say);
