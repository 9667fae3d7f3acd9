/*
 * Shows the model's current moment as a window with a heading, a text and up to two buttons.
 * Clicks go to the model, and its changed signal runs follow(), which rewrites the widgets and
 * shows or hides the window. What to say is read from the model each time, so the model has to
 * outlive the dialog.
 */
#include "app/UpdateDialog.h"

#include "app/UpdateDialogModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halcyonite {

namespace {

// Wide enough for a two-button row and a few lines of text.
constexpr int textWidth = 400;

} // namespace

UpdateDialog::UpdateDialog(UpdateDialogModel& model, QWidget* parent) : QDialog(parent), model_(model)
{
    setWindowTitle(QStringLiteral("Software Update"));
    setAccessibleName(QStringLiteral("Software Update"));

    title_ = new QLabel(this);
    QFont heading = title_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.15);
    title_->setFont(heading);
    title_->setWordWrap(true);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : {title_, message_})
        label->setFixedWidth(textWidth);

    dismiss_ = new QPushButton(this);
    accept_ = new QPushButton(this);
    accept_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(dismiss_);
    buttons->addWidget(accept_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(10);
    layout->addWidget(title_);
    layout->addWidget(message_);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(accept_, &QPushButton::clicked, &model_, &UpdateDialogModel::accept);
    connect(dismiss_, &QPushButton::clicked, &model_, &UpdateDialogModel::dismiss);
    connect(&model_, &UpdateDialogModel::changed, this, &UpdateDialog::follow);
    // The signal reports later changes only, so the first fill happens here; a model already shown
    // opens the window during construction.
    follow();
}

void UpdateDialog::follow()
{
    title_->setText(model_.title());
    message_->setText(model_.message());
    title_->setAccessibleName(model_.title());
    message_->setAccessibleName(model_.message());
    accept_->setText(model_.acceptText());
    accept_->setAccessibleName(model_.acceptText());
    // An empty text means no such button: with an empty accept text and "OK" to dismiss, only the
    // dismiss button is left, and it takes the focus below.
    accept_->setVisible(!model_.acceptText().isEmpty());
    dismiss_->setText(model_.dismissText());
    dismiss_->setAccessibleName(model_.dismissText());
    dismiss_->setVisible(!model_.dismissText().isEmpty());
    (model_.acceptText().isEmpty() ? dismiss_ : accept_)->setFocus();
    // As tall as this moment's text, no taller: the labels wrap at the
    // dialog's width, and the layout fixes the window to what they need.
    for (QLabel* label : {title_, message_})
        label->setFixedHeight(label->heightForWidth(textWidth));
    // Acts only when shown and visible differ, so new text in an open window does not raise it
    // again.
    if (model_.shown() && !isVisible()) {
        show();
        raise();
        activateWindow();
    } else if (!model_.shown() && isVisible()) {
        // hide() does not pass through reject(), so a model that closes the window is not
        // dismissed again.
        hide();
    }
}

void UpdateDialog::reject()
{
    // Escape or the window's close button: the same as Later or OK.
    model_.dismiss();
    // If the model's change has already hidden the window, the base call still sets the result and
    // emits rejected().
    QDialog::reject();
}

} // namespace halcyonite
