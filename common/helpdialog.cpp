#include "helpdialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

void THelpDialog::Execute(QWidget *parent) const {
    QDialog dialog(parent);
    dialog.setWindowTitle(Caption);
    dialog.resize(720, 540);
    auto *text = new QPlainTextEdit(Text.join(QLatin1Char('\n')), &dialog);
    text->setReadOnly(true);
    text->setAccessibleName(Caption);
    // A read-only text keeps a caret so a screen reader can read it line by line.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    text->setFocus();
    dialog.exec(); // Esc closes a QDialog, so OK is also the cancel button
}

THelpDialog THelpDialog::Manual() {
    THelpDialog manual;
    manual.Caption = QStringLiteral("Manual do Zebrun");
    QFile file(QStringLiteral(":/manual/manual.txt"));
    manual.Text = file.open(QIODevice::ReadOnly)
                      ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                      : QStringList{QStringLiteral("O manual não foi encontrado.")};
    return manual;
}
