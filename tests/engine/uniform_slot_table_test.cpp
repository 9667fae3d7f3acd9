// The uniform slot table against the two things it must agree with: the
// block as the shaders declare it (every field filled by exactly one row,
// padding by none) and the payload key table (every key reaches the block
// through exactly one row, or is said to stay on the CPU).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "engine/UniformSlotTable.h"
#include "render/DisplayContext.h"
#include "settings/PayloadKeyRange.h"
#include "settings/PayloadKeyTable.h"
#include "settings/SettingsSnapshot.h"

namespace halcyonite {
namespace {

// One member of the uniform block as the shader text declares it, with its place and length in
// bytes, so it can be laid against the bytes of the C++ struct.
struct GlslField {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
};

// A file that fails to open is reported with a non-fatal check, since a function that returns a
// value cannot use ASSERT. The empty text it then returns gives no fields or calls, which the
// callers' own checks notice.
QString shaderText(const char* file)
{
    QFile f(QStringLiteral(HALCYONITE_SOURCE_DIR "/resources/shaders/") + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return QString::fromUtf8(f.readAll());
}

// The block's members with their std140 offsets; the declaration uses only
// float, uint, vec2, uvec2 and vec4.
std::vector<GlslField> blockFields()
{
    const QString text = shaderText("simulation_uniforms.glsl");
    const qsizetype begin = text.indexOf(QStringLiteral("uniform SimulationUniforms {"));
    // Searching from `begin` matters, because an earlier struct or block in the same text may
    // close with the same two characters.
    const qsizetype end = text.indexOf(QStringLiteral("};"), begin);
    const QString body = text.mid(begin, end - begin);
    // Multiline mode lets ^ match at the start of each line, so a member has to begin its own line
    // and a commented-out one is passed over. A member of a type not listed here would be passed
    // over as well, and the offsets after it would come out too small.
    static const QRegularExpression member(QStringLiteral(R"(^\s*(float|uint|vec2|uvec2|vec4)\s+(\w+);)"),
                                           QRegularExpression::MultilineOption);
    std::vector<GlslField> fields;
    std::size_t offset = 0;
    for (auto it = member.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        const QString type = m.captured(1);
        // For these types the std140 alignment equals the size, so one number serves for both. The
        // character 2 picks out vec2 and uvec2, and float and uint are left with 4 bytes.
        const std::size_t size = type == QLatin1String("vec4") ? 16 : type.contains(QLatin1Char('2')) ? 8 : 4;
        // Rounds up to the next multiple of the size. After 20 bytes, a vec2 goes to (20 + 7) / 8
        // * 8 = 24 and a vec4 to (20 + 15) / 16 * 16 = 32.
        offset = (offset + size - 1) / size * size;
        fields.push_back({m.captured(2).toStdString(), offset, size});
        offset += size;
    }
    return fields;
}

// Padding, and the fields the renderer sets for each draw after the fill
// (the helix instance being drawn): no row of the table may fill them.
bool isReserved(const std::string& name)
{
    // Leaving out the first letter lets one search match both "padding" and a "Padding" inside a
    // camel-case name.
    return name.find("adding") != std::string::npos || name == "helixInstancePosition";
}

// What one row writes: the bytes that differ from the fill pattern, over a
// block of zeros and one of 0xFF, so a written zero shows as well.
std::vector<bool> bytesWrittenBy(const UniformSlotRow& row, const UniformFillInputs& inputs)
{
    std::vector<bool> written(sizeof(SimulationUniforms), false);
    // No byte value equals both patterns, so a written byte shows in at least one pass. A row that
    // writes 1.0f (bytes 00 00 80 3F on a little-endian machine) shows two bytes over zeros and
    // all four over 0xFF.
    for (unsigned char fill : {0x00, 0xFF}) {
        SimulationUniforms block;
        // The pattern goes on after construction, so that the struct's default values are covered
        // and cannot pass for something the row wrote.
        std::memset(static_cast<void*>(&block), fill, sizeof block);
        row.fill(block, inputs);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
        for (std::size_t i = 0; i < sizeof block; ++i)
            if (bytes[i] != fill)
                written[i] = true;
    }
    return written;
}

// Runs the row on default settings and an empty frame. Which bytes are written is all that counts
// here, not their values, so the inputs need not be realistic. They are named locals and so last
// until the row has run.
std::vector<bool> bytesWrittenBy(const UniformSlotRow& row)
{
    const SettingsSnapshot settings;
    FrameContext frame;
    DisplayContext display;
    const ThemeImageMetrics images;
    return bytesWrittenBy(row, UniformFillInputs{frame, display, settings, images});
}

// The payload keys a row claims to carry. A payload key row's `from` is the key itself, while a
// derived row may list keys after a colon, separated by spaces; rows of other sources name none.
// The views point into the row's own text and are good only as long as that is.
std::vector<std::string_view> keysNamedBy(const UniformSlotRow& row)
{
    std::vector<std::string_view> keys;
    if (row.source == UniformSource::payloadKey) {
        keys.push_back(row.from);
    } else if (row.source == UniformSource::derived) {
        const auto colon = row.from.find(':');
        if (colon == std::string_view::npos)
            return keys;
        // For "glow: a b" the rest is " a b": the leading space gives an empty word, which is
        // skipped, then come "a" and "b". After the last word no space is found and the rest
        // becomes empty, which ends the loop.
        std::string_view rest = row.from.substr(colon + 1);
        while (!rest.empty()) {
            const auto space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            if (!word.empty())
                keys.push_back(word);
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
    }
    return keys;
}

TEST(UniformSlotTable, EveryFieldOfTheBlockIsFilledByExactlyOneRowAndPaddingByNone)
{
    const std::vector<GlslField> fields = blockFields();
    // Fatal, because the next line takes the last field, and because a pattern that had stopped
    // matching would otherwise leave the loops below with little to check.
    ASSERT_GT(fields.size(), 250u);
    ASSERT_EQ(fields.back().offset + fields.back().size, SimulationUniforms::fieldBytes);

    // For each byte of the block, the index of the row that fills it, or -1 for none. Working by
    // byte rather than by field shows a row that fills only half of a vec2.
    std::vector<int> owner(sizeof(SimulationUniforms), -1);
    const auto rows = uniformSlotRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<bool> written = bytesWrittenBy(rows[r]);
        bool any = false;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (!written[i])
                continue;
            any = true;
            EXPECT_EQ(owner[i], -1) << "byte " << i << " is filled by \"" << rows[r].from << "\" and by \""
                                    << (owner[i] >= 0 ? rows[owner[i]].from : "") << "\"";
            owner[i] = static_cast<int>(r);
        }
        EXPECT_TRUE(any) << "\"" << rows[r].from << "\" fills nothing";
    }
    for (const GlslField& field : fields) {
        for (std::size_t i = field.offset; i < field.offset + field.size; ++i) {
            // The text after << is evaluated only when the check fails. In the reserved case the
            // owner is then not -1, so it can be used as an index into the rows.
            if (isReserved(field.name))
                EXPECT_EQ(owner[i], -1) << field.name << " is reserved, yet \"" << rows[owner[i]].from << "\" fills it";
            else
                EXPECT_NE(owner[i], -1) << field.name << " (byte " << i << ") is filled by no row";
        }
    }
}

// The fill writes a frame's derived rows over the last frame's values in
// the block it keeps: that only gives a new fill's block if every derived row
// writes all of its bytes whatever it is given. A row that writes a field
// only for some themes or modes would leave an older frame's value behind.
TEST(UniformSlotTable, ADerivedRowWritesTheSameBytesWhateverTheFrame)
{
    struct Case {
        Theme theme;
        bool autopilot;
        bool pictures; // the ASCII and liquid glass pictures chosen
    };
    // Two cases for each theme, without and with the autopilot. The pictures go with the theme's
    // index: themes 0, 2, 4 have both chosen and the others neither.
    std::vector<Case> cases;
    for (std::size_t t = 0; t < caseCount<Theme>(); ++t)
        for (const bool autopilot : {false, true})
            cases.push_back({*caseAtIndex<Theme>(t), autopilot, t % 2 == 0});
    const auto rows = uniformSlotRows();
    for (const UniformSlotRow& row : rows) {
        if (row.source != UniformSource::derived)
            continue;
        SCOPED_TRACE(std::string(row.from));
        // The set of bytes written for default inputs is the yardstick. Each case below must give
        // the same set, though the values in those bytes may differ.
        const std::vector<bool> usual = bytesWrittenBy(row);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rawValue(c.theme)) + (c.autopilot ? ", autopilot" : ""));
            SettingsSnapshot settings;
            settings.theme = c.theme;
            settings.autoPilotEnabled = c.autopilot;
            settings.pulse.centerInAutopilot = c.autopilot;
            if (c.pictures) {
                settings.ascii.imagePath = QStringLiteral("/pictures/a.png");
                settings.liquidGlass.imagePath = QStringLiteral("/pictures/b.png");
            }
            FrameContext frame;
            // Time, sizes, cursor and force are given values other than zero, so that a row which
            // skips its write when an input is zero or empty behaves differently here than in the
            // default run.
            frame.time = 2.5f;
            frame.dt = 1.0f / 60.0f;
            DisplayContext display = {};
            display.frameGlobal = QRectF(0.0, 0.0, 640.0, 480.0);
            display.gridSize = {160, 120};
            ThemeImageMetrics images;
            images.asciiImageSize = {320.0f, 200.0f};
            images.liquidGlassImageSize = {100.0f, 50.0f};
            UniformFillInputs inputs{frame, display, settings, images};
            inputs.time = frame.time;
            inputs.cursor.position = {3.0f, 4.0f};
            inputs.cursorForce = 0.5f;
            EXPECT_EQ(bytesWrittenBy(row, inputs), usual);
        }
    }
}

// Pairs each key with a theme to draw while it is tested. Common keys belong to no single theme
// and are drawn with contour. The pointers lead into the key tables themselves, which have to
// outlive the list.
std::vector<std::pair<Theme, const PayloadKey*>> keysWithTheirTheme()
{
    std::vector<std::pair<Theme, const PayloadKey*>> keys;
    for (const PayloadKey& key : commonPayloadKeys())
        keys.emplace_back(Theme::contour, &key);
    for (std::size_t t = 0; t < caseCount<Theme>(); ++t) {
        const Theme theme = *caseAtIndex<Theme>(t);
        for (const PayloadKey& key : themePayloadKeys(theme))
            keys.emplace_back(theme, &key);
    }
    return keys;
}

// A value of the key that differs from `value` in every part.
PayloadValue otherValue(PayloadValue value)
{
    // A colour component moves by 0.25 towards the other half, so it stays within 0 to 1: 0.8
    // becomes 0.55 and 0.5 becomes 0.75. A value of another kind comes back unchanged, which is
    // why the caller leaves string keys out.
    if (auto* number = std::get_if<float>(&value))
        *number += 1.0f;
    else if (auto* flag = std::get_if<bool>(&value))
        *flag = !*flag;
    else if (auto* components = std::get_if<std::vector<float>>(&value))
        for (float& c : *components)
            c = c > 0.5f ? c - 0.25f : c + 0.25f;
    return value;
}

// The block for a set of settings, with time, step and display held fixed, so that two results
// differ only through the settings. The UniformFill is new on each call, so no value from an
// earlier fill can remain in its block.
SimulationUniforms filled(const SettingsValues& values)
{
    const SettingsSnapshot snapshot = SettingsSnapshot::from(values);
    FrameContext frame;
    frame.time = 3.0f;
    frame.dt = 1.0f / 60.0f;
    frame.settings = std::make_shared<const SettingsSnapshot>(snapshot);
    DisplayContext display;
    display.frameGlobal = QRectF(0.0, 0.0, 1280.0, 720.0);
    display.gridSize = {320, 180};
    UniformFill fill;
    return fill.fill(frame, display);
}

TEST(UniformSlotTable, EveryNumberSwitchAndColourKeyReachesTheBlockThroughOneRowOrStaysOnTheCpu)
{
    const auto rows = uniformSlotRows();
    const auto cpuOnly = cpuOnlyPayloadKeys();
    // The rows that name each key. A key named twice, even within one row, gets two entries and so
    // fails the count of one below.
    std::map<std::string_view, std::vector<std::size_t>> rowsOfKey;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::string_view key : keysNamedBy(rows[r])) {
            EXPECT_NE(findPayloadKey(key), nullptr) << "\"" << rows[r].from << "\" names no payload key " << key;
            rowsOfKey[key].push_back(r);
        }
    for (std::string_view key : cpuOnly)
        EXPECT_NE(findPayloadKey(key), nullptr) << "CPU-only " << key << " is no payload key";

    // Worked out once here, since the comparison below needs the bytes of each row again for each
    // key and context.
    std::vector<std::vector<bool>> bytesOfRow;
    for (const UniformSlotRow& row : rows)
        bytesOfRow.push_back(bytesWrittenBy(row));

    for (const auto& [theme, key] : keysWithTheirTheme()) {
        const bool isCpuOnly = std::find(cpuOnly.begin(), cpuOnly.end(), key->key) != cpuOnly.end();
        const auto named = rowsOfKey.find(key->key);
        const std::size_t rowCount = named == rowsOfKey.end() ? 0 : named->second.size();
        // One row and no CPU-only entry, or the entry and no row: either way the sum is 1. A sum
        // of 0 is a key that goes nowhere unannounced, and 2 or more a key with two homes.
        EXPECT_EQ(rowCount + (isCpuOnly ? 1 : 0), 1u)
            << key->key << " is named by " << rowCount << " rows" << (isCpuOnly ? " and listed CPU-only" : "");
        // Past this line a key that is not CPU-only has exactly one row, so `named` can be
        // dereferenced below. String keys stop here because otherValue has no second value for
        // them.
        if (key->map == PayloadMap::strings || rowCount + (isCpuOnly ? 1 : 0) != 1)
            continue;

        // The key changed by itself, its theme drawn, with and without the
        // autopilot, with the theme's switches as they are and all on: the
        // bytes of its row change, those of no other copy.
        const PayloadValue changed = otherValue(key->read(SettingsValues{}));
        bool ownRowChanged = false;
        // Contexts 0 and 1 leave the theme's switches as they are, 2 and 3 turn them on; the odd
        // ones run the autopilot.
        for (int context = 0; context < 4; ++context) {
            SettingsValues before;
            before.theme = theme;
            before.autoPilotEnabled = context % 2 == 1;
            // The key under test is left out: were it a switch that is off by default, turning it
            // on here would make `before` equal to `after`. The variant's alternative is picked by
            // index, so `true` is stored as the bool and not converted to another type.
            if (context >= 2)
                for (const PayloadKey& other : themePayloadKeys(theme))
                    if (other.map == PayloadMap::bools && &other != key)
                        for (const PayloadWrite& step : other.writeSteps())
                            step.write(before, PayloadValue(std::in_place_index<1>, true));
            SettingsValues after = before;
            for (const PayloadWrite& step : key->writeSteps())
                step.write(after, changed);
            const SimulationUniforms a = filled(before);
            const SimulationUniforms b = filled(after);
            const auto* x = reinterpret_cast<const unsigned char*>(&a);
            const auto* y = reinterpret_cast<const unsigned char*>(&b);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                bool rowChanged = false;
                for (std::size_t i = 0; i < sizeof a; ++i)
                    rowChanged |= bytesOfRow[r][i] && x[i] != y[i];
                // `isCpuOnly` is tested first because such a key has no entry in the map. With no
                // row of its own, it may then change no row but a derived one.
                const bool own = !isCpuOnly && named->second.front() == r;
                // A change in any one of the four contexts is enough, since a key may count only
                // while some switch is on or the autopilot is off. Derived rows are exempt from
                // the check below, as they may depend on settings whose keys they do not name.
                if (own)
                    ownRowChanged |= rowChanged;
                else if (rows[r].source != UniformSource::derived)
                    EXPECT_FALSE(rowChanged) << key->key << " changes \"" << rows[r].from << "\"";
            }
        }
        if (!isCpuOnly)
            EXPECT_TRUE(ownRowChanged) << key->key << " does not reach \"" << rows[named->second.front()].from << "\"";
    }
}

// The key whose row fills the bytes of `field` (".x"/".y" name a lane).
std::string_view keyFilling(const std::string& field, const std::vector<GlslField>& fields,
                            const std::vector<int>& owner)
{
    const auto dot = field.find('.');
    const std::string name = field.substr(0, dot);
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const GlslField& f) { return f.name == name; });
    if (it == fields.end())
        return {};
    std::size_t offset = it->offset;
    // Lanes are 4 bytes apart: for a vec2 at offset 24, ".y" gives byte 28. Only the first letter
    // after the dot counts, and the remainder keeps a letter outside xyzw within the four lanes.
    if (dot != std::string::npos)
        offset += 4 * std::size_t(std::string("xyzw").find(field[dot + 1]) % 4);
    const int r = owner[offset];
    if (r < 0 || uniformSlotRows()[r].source != UniformSource::payloadKey)
        return {};
    return uniformSlotRows()[r].from;
}

TEST(UniformSlotTable, EveryShaderClampsAPayloadKeyToTheRangeAndFallbackOfItsRow)
{
    const std::vector<GlslField> fields = blockFields();
    std::vector<int> owner(sizeof(SimulationUniforms), -1);
    const auto rows = uniformSlotRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<bool> written = bytesWrittenBy(rows[r]);
        for (std::size_t i = 0; i < written.size(); ++i)
            if (written[i])
                owner[i] = static_cast<int>(r);
    }

    // Matches setting(uniforms.name, minimum, maximum, fallback), with an optional lane after the
    // name. The arguments may contain no comma, and the last no closing bracket.
    static const QRegularExpression call(
        QStringLiteral(R"(setting\(\s*uniforms\.([\w.]+)\s*,\s*([^,]+?)\s*,\s*([^,]+?)\s*,\s*([^)]+?)\s*\))"));
    std::set<std::string_view> used;
    int checked = 0;
    const QStringList shaders = QDir(QStringLiteral(HALCYONITE_SOURCE_DIR "/resources/shaders"))
                                    .entryList({QStringLiteral("*.glsl")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(shaders.isEmpty());
    for (const QString& shader : shaders) {
        const QString text = shaderText(shader.toUtf8().constData());
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const std::string field = m.captured(1).toStdString();
            const std::string_view key = keyFilling(field, fields, owner);
            if (key.empty())
                continue; // a derived slot: no payload key to agree with
            if (findPayloadKey(key)->map == PayloadMap::colors)
                continue; // a colour's components take the picker's 0 ... 1
            // A key common to all themes is compared only if the range table lists it, whereas a
            // theme's own key must have a range there.
            const bool shared = std::any_of(commonPayloadKeys().begin(), commonPayloadKeys().end(),
                                            [&](const PayloadKey& k) { return k.key == key; });
            const PayloadKeyRange* range = findPayloadKeyRange(key);
            if (shared && !range)
                continue; // each theme's shader reads the shared controls at its own scale
            ASSERT_NE(range, nullptr) << shader.toStdString() << " clamps " << key << ", which has no range";
            used.insert(key);
            ++checked;
            // The three arguments have to be plain numbers. An expression or a named constant does
            // not convert, and the test stops there rather than compare a zero.
            bool ok[3] = {};
            const float bound[3] = {m.captured(2).toFloat(&ok[0]), m.captured(3).toFloat(&ok[1]),
                                    m.captured(4).toFloat(&ok[2])};
            ASSERT_TRUE(ok[0] && ok[1] && ok[2]) << shader.toStdString() << ": " << m.captured(0).toStdString();
            // Compared exactly, so the number written in the shader must round to the same float
            // as the one in the table.
            EXPECT_EQ(bound[0], range->minimum) << shader.toStdString() << " " << key << " minimum";
            EXPECT_EQ(bound[1], range->maximum) << shader.toStdString() << " " << key << " maximum";
            EXPECT_EQ(bound[2], range->fallback) << shader.toStdString() << " " << key << " fallback";
        }
    }
    // Guards against a pattern that no longer matches the shaders' calls, which would let the loop
    // above pass without comparing anything.
    EXPECT_GT(checked, 100);
    // The opposite direction: a range must belong to a real key and be used by at least one shader
    // call, so an entry left behind after its control is gone shows up here.
    for (const PayloadKeyRange& range : payloadKeyRanges()) {
        EXPECT_NE(findPayloadKey(range.key), nullptr) << range.key << " is no payload key";
        EXPECT_TRUE(used.count(range.key)) << "no shader clamps " << range.key;
        EXPECT_LE(range.minimum, range.fallback) << range.key;
        EXPECT_LE(range.fallback, range.maximum) << range.key;
    }
}

} // namespace
} // namespace halcyonite
