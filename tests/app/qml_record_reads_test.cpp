// Every field a view reads of a record that C++ hands it is a field the
// record has. The views keep these records in untyped properties and
// delegates' modelData, where a name the record lacks reads as undefined
// without a word and the view quietly falls back (an empty title, a zero
// size). Each row names a stretch of a view's file, the name the view gives
// the record there, and the record; every field read through that name must
// be one of the record's properties.

#include "app/MainWindowMenuRow.h"
#include "artwork/AppliedIconGroup.h"
#include "artwork/FolderCatalogSection.h"
#include "feedback/FeedbackClient.h"
#include "feedback/FeedbackSheetModel.h"
#include "ui/controls/MiniVerticalScaleLines.h"
#include "ui/gizmos/GardenBoardItems.h"
#include "ui/main/OnboardingPlacement.h"
#include "ui/panels/GardenInstanceEditor.h"
#include "ui/panels/PanelGroupHeader.h"

#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <ostream>

namespace halcyonite {
namespace {

struct RecordReads {
    const char* file; // under src/
    // The stretch of the file where the name stands for this record: from
    // the first `from` (empty: the file's start) to the next `to` after it
    // (empty: the file's end).
    const char* from;
    const char* to;
    // One capture: the field read.
    const char* pattern;
    const QMetaObject* record;
};

const RecordReads recordReads[] = {
    {"ui/panels/PanelDisclosure.qml", "", "", R"(\binfo\.(\w+))", &ui::PanelGroupHeader::staticMetaObject},
    {"ui/gizmos/GardenBoardPicker.qml", "model: board.plantCount", "id: can", R"(\bitem\.(\w+))",
     &ui::GardenBoardPlant::staticMetaObject},
    {"ui/gizmos/GardenBoardPicker.qml", "id: can", "", R"(\bitem\.(\w+))", &ui::GardenBoardCan::staticMetaObject},
    {"ui/main/OnboardingOverlay.qml", "", "", R"(\bplacement\.(\w+))", &ui::OnboardingPlacement::staticMetaObject},
    {"artwork/FoldersPanel.qml", "model: page.categories", "model: page.sections", R"(\bmodelData\.(\w+))",
     &FolderCategoryEntry::staticMetaObject},
    {"artwork/FoldersPanel.qml", "model: page.sections", "FolderIconCard {", R"(\bmodelData\.(\w+))",
     &FolderCatalogSection::staticMetaObject},
    {"artwork/FoldersPanel.qml", "FolderIconCard {", "AppliedFolderIcons {", R"(\bmodelData\.(\w+))",
     &FolderCatalogIcon::staticMetaObject},
    {"artwork/AppliedFolderIcons.qml", "model: root.page.appliedGroups", R"(objectName: "folder:")",
     R"(\bmodelData\.(\w+))", &AppliedIconGroup::staticMetaObject},
    {"artwork/AppliedFolderIcons.qml", R"(objectName: "folder:")", "", R"(\bmodelData\.(\w+))",
     &AppliedFolderRow::staticMetaObject},
    {"feedback/FeedbackSheet.qml", "", "", R"(\bmodelData\.(\w+))", &FeedbackCategoryChoice::staticMetaObject},
    {"ui/panels/GardenPlantCatalog.qml", "", "", R"(\bentry\.(\w+))", &ui::GardenCatalogEntry::staticMetaObject},
    {"ui/controls/MiniVerticalScale.qml", "", "", R"(\b(?:trackLine|valueLine)\.(\w+))",
     &ui::ScaleSegment::staticMetaObject},
    {"ui/main/HalcyoniteCommands.qml", "function fill", "function rebuild", R"(\brow\.(\w+))",
     &MainWindowMenuRow::staticMetaObject},
    {"ui/main/HalcyoniteCommands.qml", "function rebuild", "function refill", R"(\bmenu\.(\w+))",
     &MainWindowMenu::staticMetaObject},
    {"ui/main/HalcyoniteCommands.qml", "function refill", "function update", R"(\brow\.(\w+))",
     &MainWindowMenuRow::staticMetaObject},
};

void PrintTo(const RecordReads& r, std::ostream* os)
{
    *os << r.file << " as " << r.record->className();
}

class QmlRecordReads : public testing::TestWithParam<RecordReads> {};

TEST_P(QmlRecordReads, EveryFieldReadIsOneTheRecordHas)
{
    const RecordReads& r = GetParam();
    QFile file(QStringLiteral(HALCYONITE_SOURCE_DIR "/src/") + QLatin1String(r.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << r.file;
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QLatin1String(r.from));
    ASSERT_GE(start, 0) << r.file << " no longer holds " << r.from;
    qsizetype end = text.size();
    if (*r.to) {
        end = text.indexOf(QLatin1String(r.to), start + 1);
        ASSERT_GT(end, start) << r.file << " holds no " << r.to << " after " << r.from;
    }

    QSet<QString> fields;
    const QRegularExpression read(QLatin1String(r.pattern));
    for (const QRegularExpressionMatch& m : read.globalMatch(text.mid(start, end - start)))
        fields.insert(m.captured(1));
    ASSERT_FALSE(fields.isEmpty()) << r.file << " reads nothing of " << r.record->className() << " any more";
    for (const QString& field : fields)
        EXPECT_GE(r.record->indexOfProperty(field.toUtf8().constData()), 0)
            << r.file << " reads " << field.toStdString() << ", which " << r.record->className() << " lacks";
}

INSTANTIATE_TEST_SUITE_P(Views, QmlRecordReads, testing::ValuesIn(recordReads),
                         [](const testing::TestParamInfo<RecordReads>& row) {
                             std::string name = row.param.record->className();
                             name = name.substr(name.rfind(':') + 1);
                             return name + "_" + std::to_string(row.index);
                         });

} // namespace
} // namespace halcyonite
