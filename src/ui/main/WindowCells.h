#pragma once
// The two kinds of published state the main window's state objects hold
// (MainWindowState and the objects it owns, one concern each):
//
//   - a window cell starts at its initial value whenever the window's
//     content is made (`showGlobalSettings` false, a fresh
//     `tickerPositionPauseToken`, ...), and a write always notifies, even
//     when the value is unchanged, as every published property of the
//     application does;
//   - a stored flag is a window cell kept in the user defaults under its
//     key: read when its object is made, written at once on every change
//     (through the object's own `storeFlag`).
//
// Both expand inside a QObject's class body and leave it `private:`.

#include <QtCore/qobjectdefs.h>

// Hidden from moc, which cannot parse the standard library's concepts.
#ifndef Q_MOC_RUN
#include <string_view>
#endif

#define HALCYONITE_WINDOW_CELL(Type, name, Setter, initial) \
    Q_PROPERTY(Type name READ name WRITE Setter NOTIFY name##Changed) \
public: \
    Type name() const \
    { \
        return name##_; \
    } \
    void Setter(const Type& value) \
    { \
        name##_ = value; \
        emit name##Changed(); \
    } \
    Q_SIGNAL void name##Changed(); \
\
private: \
    Type name##_ = initial;

#define HALCYONITE_STORED_FLAG(name, Setter, key, defaultValue) \
    Q_PROPERTY(bool name READ name WRITE Setter NOTIFY name##Changed) \
public: \
    static constexpr std::string_view name##Key = key; \
    static constexpr bool name##Default = defaultValue; \
    bool name() const \
    { \
        return name##_; \
    } \
    void Setter(bool value) \
    { \
        name##_ = value; \
        storeFlag(name##Key, value); \
        emit name##Changed(); \
    } \
    Q_SIGNAL void name##Changed(); \
\
private: \
    bool name##_ = defaultValue;

// Reads a stored flag into its field, in the constructor of the object that
// declares it; `defaults` is a platform::SettingsFile.
#define HALCYONITE_READ_FLAG(defaults, name) name##_ = (defaults).boolValue(name##Key).value_or(name##Default)
