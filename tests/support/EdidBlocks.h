#pragma once
// EDID blocks as monitors send them, with valid checksums, for the tests
// that name monitors: a 4K Dell with its product name (and a CEA-861
// extension), an LG that names nothing, a laptop panel with only free text.

#include <QByteArray>

namespace halcyonite::test::edid {

inline QByteArray block(const char (&bytes)[129])
{
    return QByteArray(bytes, 128);
}

// Fixes the checksum (the last byte) after a byte was changed.
inline QByteArray withChecksum(QByteArray edid)
{
    int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += static_cast<unsigned char>(edid[i]);
    edid[127] = char((256 - sum % 256) % 256);
    return edid;
}

// A 4K monitor: a timing, its serial, "DELL U2720Q", range limits; one
// extension block follows.
inline const QByteArray dellU2720Q = block("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00\x10\xAC\xC4\xA0\x30\x35\x4A\x4C"
                                           "\x0C\x1E\x01\x04\xB5\x3C\x22\x78\x3A\x4C\xC5\xAF\x4F\x3F\xB3\x25"
                                           "\x0F\x50\x54\xA5\x4B\x00\xD1\xC0\x81\x80\xA9\xC0\x71\x4F\x01\x01"
                                           "\x01\x01\x01\x01\x01\x01\x08\xE8\x00\x30\xF2\x70\x5A\x80\xB0\x58"
                                           "\x8A\x00\x78\x2D\x21\x00\x00\x1E\x00\x00\x00\xFF\x00\x37\x51\x58"
                                           "\x51\x58\x32\x33\x0A\x20\x20\x20\x20\x20\x00\x00\x00\xFC\x00\x44"
                                           "\x45\x4C\x4C\x20\x55\x32\x37\x32\x30\x51\x0A\x20\x00\x00\x00\xFD"
                                           "\x00\x18\x4B\x1E\x8C\x3C\x00\x0A\x20\x20\x20\x20\x20\x20\x01\x19");

// A monitor whose descriptors are a timing, range limits, a serial and a
// dummy: no product name.
inline const QByteArray lgWithoutName = block("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00\x1E\x6D\x09\x5B\x6B\xC3\x01\x00"
                                              "\x0C\x1E\x01\x04\xB5\x3C\x22\x78\x3A\x4C\xC5\xAF\x4F\x3F\xB3\x25"
                                              "\x0F\x50\x54\xA5\x4B\x00\xD1\xC0\x81\x80\xA9\xC0\x71\x4F\x01\x01"
                                              "\x01\x01\x01\x01\x01\x01\x02\x3A\x80\x18\x71\x38\x2D\x40\x58\x2C"
                                              "\x45\x00\x09\x25\x21\x00\x00\x1E\x00\x00\x00\xFD\x00\x18\x4B\x1E"
                                              "\x8C\x3C\x00\x0A\x20\x20\x20\x20\x20\x20\x00\x00\x00\xFF\x00\x39"
                                              "\x31\x32\x4E\x54\x41\x42\x31\x46\x31\x32\x33\x0A\x00\x00\x00\x10"
                                              "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x51");

// A laptop panel: manufacturer and panel model as free text (tag 0xFE).
inline const QByteArray laptopPanel = block("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00\x06\xAF\x3D\x12\x00\x00\x00\x00"
                                            "\x0C\x1E\x01\x04\xB5\x3C\x22\x78\x3A\x4C\xC5\xAF\x4F\x3F\xB3\x25"
                                            "\x0F\x50\x54\xA5\x4B\x00\xD1\xC0\x81\x80\xA9\xC0\x71\x4F\x01\x01"
                                            "\x01\x01\x01\x01\x01\x01\x02\x3A\x80\x18\x71\x38\x2D\x40\x58\x2C"
                                            "\x45\x00\x09\x25\x21\x00\x00\x1E\x00\x00\x00\x0F\x00\x00\x00\x00"
                                            "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFE\x00\x41"
                                            "\x55\x4F\x0A\x20\x20\x20\x20\x20\x20\x20\x20\x20\x00\x00\x00\xFE"
                                            "\x00\x42\x31\x34\x30\x48\x41\x4E\x30\x34\x2E\x32\x0A\x20\x00\xAC");

// The Dell's block with its CEA-861 extension, as RandR hands it over.
inline QByteArray dellWithExtension()
{
    QByteArray extension(128, '\0');
    extension[0] = '\x02';
    extension[1] = '\x03';
    extension[2] = '\x04';
    extension[127] = char(256 - 2 - 3 - 4);
    return dellU2720Q + extension;
}

} // namespace halcyonite::test::edid
