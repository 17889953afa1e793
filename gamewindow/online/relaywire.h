#pragma once

#include <QString>

/// A relay line as the relay page receives and stores it: the posted body carries no
/// escaping, so blanks travel as "#" ("Brancas=Ana Maria" is stored as "Brancas=Ana#Maria").
/// Lines read back come in this form, so a line is recognised by comparing wire forms.
/// A line already in wire form is returned unchanged.
QString RelayWireForm(const QString &line);
