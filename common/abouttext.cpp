/*
 * Builds the about text from one Portuguese template. The program's description fills %1 and the
 * build's version macro fills %2, both in one arg call, so a percent sign in the description is
 * never taken as a marker.
 */
#include "abouttext.h"

QString AboutText(const QString &program) {
    return QStringLiteral("Zidodi Xadrez: %1, versão %2. Software livre sob a licença GNU GPL, "
                          "versão 3 ou posterior (GPL-3.0-or-later): você pode usar, estudar, "
                          "modificar e redistribuir o programa nos termos dessa licença, sem "
                          "garantia. O código-fonte acompanha o programa e está em "
                          "/usr/share/doc/zidodi.")
        .arg(program, QStringLiteral(ZIDODI_VERSION));
}
