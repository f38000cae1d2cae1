/*
 * Builds a frameless, fixed-size dialog from a column of labels and an Ok button, with links that
 * go to the desktop's opener. Each widget has the dialog as its parent, so Qt deletes it along
 * with the dialog.
 */
#include "host/control/about_box.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/shell.h"

namespace tesmo {

namespace {

QLabel* Link(const QString& text, const char* address, QWidget* parent) {
    auto* label =
        new QLabel("<a href=\"" + QString::fromLatin1(address) + "\">" + text + "</a>", parent);
    label->setAlignment(Qt::AlignCenter);
    // QLabel emits linkActivated only while openExternalLinks is off, which is its default.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The desktop's opener, started directly, never through a shell.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { platform::ShellOpen(link.toStdString()); });
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("AboutBox");
    // The selector matches the object name set above, so the child widgets get no border.
    setStyleSheet("#AboutBox { border: 1px solid #400000; }");
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel("Tesmo", this);
    QFont nameFont("Arial", 18);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel("Version 1.2", this);
    version->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton("Ok", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(Link("Visit the Tesmo web page", kProjectPage, this));
    layout->addWidget(Link("Write to us", kProjectMail, this));
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // expandedTo takes the larger of each side: a hint of 200 by 180 gives 240 by 180.
    setFixedSize(sizeHint().expandedTo(QSize(240, 160)));
}

}  // namespace tesmo
