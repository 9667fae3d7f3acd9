#pragma once
// The picture set on a folder: the catalogue image's centred square drawn
// into a 512-pixel square at a scale from 0.5 to 1.2, transparent outside,
// with smooth scaling, replacing (not blending onto) what is under it. At
// 1.0 the square fills the icon; at 0.5 it fills the centred half; at 1.2
// it overflows, cutting a twelfth of its side off every edge.
//
// Written as a PNG in "<Application Support>/AppliedFolderIcons", apart from
// the download cache that "Clear Image Cache" empties, under a name made of
// hashes of the folder's path and of the picture: a new icon gets a new
// name, which is what makes file managers drop their cached thumbnail of the
// old one.

#include "platform/Expected.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

struct FolderIconComposer {
    static constexpr int side = 512;
    static constexpr double smallestScale = 0.5;
    static constexpr double largestScale = 1.2;
    static constexpr const char* folderName = "AppliedFolderIcons";

    // The scale the icon is drawn at: clamped to 0.5...1.2; none for NaN and
    // infinities, which are refused rather than guessed at.
    static std::optional<double> drawnScale(double scale);

    // `scale` must come from drawnScale().
    static QImage compose(const QImage& source, double scale);

    // The first part of the picture names written for a folder path: 16 hex
    // digits, then "-", 16 more and ".png".
    static std::string folderKey(const std::string& folderPath);
    // Whether the name has the form writeIcon gives its pictures.
    static bool isPictureName(std::string_view name);

    // Writes the composed icon's PNG into `folder` (made when missing) and
    // gives its path.
    static platform::Expected<std::filesystem::path> writeIcon(const QImage& icon, const std::filesystem::path& folder,
                                                               const std::string& folderPath);
};

} // namespace halcyonite
