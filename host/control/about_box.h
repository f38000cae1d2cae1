#pragma once
// The about box: the product name, its version, a link to the project's web
// page and one that opens a mail form, and an "Ok" button.

#include <QDialog>

namespace tesmo {

// The addresses the about box's links open.
inline constexpr const char* kProjectPage = "https://tesmo.example.org/";
inline constexpr const char* kProjectMail = "mailto:team@tesmo.example.org?subject=Tesmo%201.2";

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace tesmo
