#pragma once
// The update dialog's window: a small dialog of the desktop's own style, as
// the About box and the tray menu are, that lays out UpdateDialogModel and
// follows it (shown, texts, buttons). Its buttons and closing the window go
// back to the model; it holds no rule of its own.

#include <QDialog>

class QLabel;
class QPushButton;

namespace halcyonite {

class UpdateDialogModel;

class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(UpdateDialogModel& model, QWidget* parent = nullptr);

    QPushButton* acceptButton() const { return accept_; }
    QPushButton* dismissButton() const { return dismiss_; }

protected:
    void reject() override;

private:
    void follow();

    UpdateDialogModel& model_;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* dismiss_ = nullptr;
};

} // namespace halcyonite
