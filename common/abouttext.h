#pragma once

#include <QString>

/// The "Sobre" text of a program of the game: `program` names it ("zebrun, o centro de
/// jogos"); then the version the packages carry, the licence and where the source is.
QString AboutText(const QString &program);
