#pragma once
// The letter picker's rules: the letter the chip shows (the first character
// of the trimmed text, else "A" or "a" by case; the text itself is left as
// it is), the caption of the case, the 26 cells, and the text the case
// switch writes (the whole text in the new case).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class LetterPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString letter READ letter WRITE setLetter NOTIFY changed)
    Q_PROPERTY(bool uppercase READ uppercase WRITE setUppercase NOTIFY changed)
    Q_PROPERTY(QString shownLetter READ shownLetter NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString caseSwitchTitle READ caseSwitchTitle NOTIFY changed)
    Q_PROPERTY(QStringList letters READ letters NOTIFY changed)

public:
    explicit LetterPickerModel(QObject* parent = nullptr) : QObject(parent) {}

    QString letter() const { return letter_; }
    void setLetter(const QString& letter);
    bool uppercase() const { return uppercase_; }
    void setUppercase(bool uppercase);

    QString shownLetter() const;
    QString caption() const { return uppercase_ ? QStringLiteral("A-Z") : QStringLiteral("a-z"); }
    QString caseSwitchTitle() const { return uppercase_ ? QStringLiteral("Lowercase") : QStringLiteral("Uppercase"); }
    QStringList letters() const;
    // The letter text after the case switch: all of it in the other case.
    Q_INVOKABLE QString letterInOtherCase() const;

signals:
    void changed();

private:
    QString letter_;
    bool uppercase_ = true;
};

} // namespace halcyonite::ui
