/*
 * Checks the texts and flags of the save slot cards, and the slider labels and steps of the
 * settings, by calling plain functions with hand-made data; no view or game is started. The saves
 * come from one builder with a fixed day, time and names, which the expected card lines repeat, so
 * a change to the builder needs the same change in the expectations. The tests mostly walk tables
 * of cases, where the trace or the streamed value names the case that failed.
 */
#include "helpers/qt_printing.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "screens/save_load/save_slots.h"
#include "screens/settings/settings_screen.h"
#include "style/ui_colors.h"

#include <gtest/gtest.h>

#include <QColor>

namespace velmoria::test {
namespace {

// A text that does not parse fails the test without stopping it, as EXPECT_TRUE is not fatal; the
// default TimePoint then lets the caller go on instead of reading an empty optional.
TimePoint local(const char* text)
{
    const std::optional<TimePoint> time = parseIsoDateTime(QString::fromLatin1(text));
    EXPECT_TRUE(time) << text;
    return time.value_or(TimePoint{});
}

// The slot number is taken as given, so tests can pass -1, 0 or 11 as well. Day 3 and afternoon
// are what the card tests expect as "Day 3 - Afternoon".
SaveData record(std::int64_t slot, const QString& name)
{
    SaveData data;
    data.slotNumber = slot;
    data.saveName = name;
    data.savedAt = local("2025-03-07T09:07:00");
    data.gameVersion = QStringLiteral("1.2.0");
    data.gameState.currentDay = 3;
    data.gameState.currentTime = TimeOfDay::afternoon;
    data.gameState.player.familyName = QStringLiteral("春野");
    data.gameState.player.givenName = QStringLiteral("陽太");
    return data;
}

// Slots count from 1, so entry i belongs to slot i + 1. The dash marks a slot without a record; a
// record found with an empty name would show as an empty string instead and fail the comparison.
QStringList titles(const QList<SaveData>& saves)
{
    QStringList shown;
    for (std::int64_t slot = 1; slot <= saveSlotCount; ++slot) {
        const std::optional<SaveData> found = recordOfSlot(saves, slot);
        shown << (found ? found->saveName : QStringLiteral("-"));
    }
    return shown;
}

TEST(SaveSlotsTest, EachSlotShowsTheFirstNamedRecordOfItsNumberOnly)
{
    const struct {
        const char* name;
        QList<SaveData> saves;
        // Ten entries per case, so the comparison also fails when saveSlotCount is not 10.
        QStringList expected;
    } cases[] = {
        {"no saves", {}, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"duplicates: the first of the list shows",
         {record(2, "first"), record(2, "second"), record(10, "ten")},
         {"-", "first", "-", "-", "-", "-", "-", "-", "-", "ten"}},
        {"numbers outside 1..10 never show",
         {record(0, "auto"), record(11, "eleven"), record(-1, "minus"), record(5, "five")},
         {"-", "-", "-", "-", "five", "-", "-", "-", "-", "-"}},
        // An empty name is an empty slot, and it still hides a later record of its number.
        {"empty names are free slots",
         {record(4, ""), record(4, "later"), record(6, "six")},
         {"-", "-", "-", "-", "-", "six", "-", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(c.saves), c.expected);
    }
}

// The blank goes by the year, not by the exact epoch: the last minute of 1970 is blank, the first
// of 1971 is shown. Seconds are cut, not rounded, so 23:59:59 gives 23:59. The year is not padded:
// 0999 gives 999.
TEST(SaveSlotsTest, FormatDateIsBlankFor1970AndPadsTheRest)
{
    const struct {
        const char* stored;
        QString expected;
    } cases[] = {
        {"1970-01-01T12:00:00", ""},
        {"1970-12-31T23:59:00", ""},
        {"2025-03-07T09:07:00", "2025/03/07 09:07"},
        {"2026-12-31T23:59:59", "2026/12/31 23:59"},
        {"1971-01-01T00:00:00", "1971/01/01 00:00"},
        {"0999-10-05T10:30:00", "999/10/05 10:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(formatDate(local(c.stored)), c.expected);
    }
}

TEST(SaveSlotsTest, CardLinesFollowTheLanguage)
{
    // An absent and an empty nickname are separate inputs, and both must leave out the brackets.
    const auto withNickname = [](std::optional<QString> nickname) {
        SaveData data = record(7, QStringLiteral("<b>Eve</b>"));
        data.gameState.player.nickname = std::move(nickname);
        return data;
    };
    const AppLocalizationsEn en;
    const AppLocalizationsJa ja;
    const struct {
        const char* name;
        const AppLocalizations* texts;
        SaveData saved;
        QString player;
        QString day;
    } cases[] = {
        {"en, no nickname", &en, withNickname(std::nullopt), "陽太 春野", "Day 3 - Afternoon"},
        {"en, empty nickname", &en, withNickname(""), "陽太 春野", "Day 3 - Afternoon"},
        {"en, nickname", &en, withNickname("Hina"), "陽太 春野 (Hina)", "Day 3 - Afternoon"},
        {"ja, nickname", &ja, withNickname("ひな"), "春野 陽太 (ひな)", "3日目 - 昼"},
        {"ja, no nickname", &ja, withNickname(std::nullopt), "春野 陽太", "3日目 - 昼"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is false for the load screen, where a used slot must react too.
        const SaveSlotCardData card = buildSaveSlot(7, c.saved, *c.texts, false);
        EXPECT_EQ(card.objectName, "slotCard7");
        EXPECT_EQ(card.badge, "7");
        // The name as typed: the view shows it as plain text.
        EXPECT_EQ(card.title, "<b>Eve</b>");
        EXPECT_EQ(card.playerLine, c.player);
        EXPECT_EQ(card.dayLine, c.day);
        EXPECT_EQ(card.dateLine, "2025/03/07 09:07");
        EXPECT_EQ(card.versionLine, "v1.2.0");
        EXPECT_TRUE(card.reacts);
    }
}

TEST(SaveSlotsTest, EmptyCardsReactOnlyOnTheSaveScreen)
{
    const AppLocalizationsEn en;
    const AppLocalizationsJa ja;
    for (const bool saveScreen : {true, false}) {
        SCOPED_TRACE(saveScreen ? "save screen" : "load screen");
        const SaveSlotCardData slot = buildSaveSlot(2, std::nullopt, en, saveScreen);
        EXPECT_EQ(slot.title, "Empty Slot");
        EXPECT_FALSE(slot.used);
        EXPECT_TRUE(slot.playerLine.isEmpty());
        EXPECT_EQ(slot.reacts, saveScreen);
        EXPECT_EQ(buildSaveSlot(2, std::nullopt, ja, saveScreen).title, "空きスロット");

        SaveData nameless = record(0, "");
        // The first element spells out its type so that the list is one of optionals, to which the
        // braced record then converts. A record without a name must give the same card as no
        // record.
        for (const std::optional<SaveData>& absent : {std::optional<SaveData>(), {nameless}}) {
            const SaveSlotCardData autoCard = buildAutoSaveSlot(absent, en, saveScreen);
            EXPECT_EQ(autoCard.objectName, "slotCardAuto");
            EXPECT_EQ(autoCard.badge, "AUTO");
            EXPECT_EQ(autoCard.title, "Not Created");
            EXPECT_EQ(autoCard.reacts, saveScreen);
            // The load screen dims an absent autosave's badge and chevron.
            EXPECT_EQ(autoCard.badgeColor, UiColors::autoSaveBadge(!saveScreen));
            EXPECT_EQ(buildAutoSaveSlot(absent, ja, saveScreen).title, "未作成");
        }
        // The title follows the language and not the stored name: "Auto Save" is shown in Japanese
        // here.
        const SaveSlotCardData present = buildAutoSaveSlot(record(0, "Auto Save"), ja, saveScreen);
        EXPECT_EQ(present.title, "オートセーブ");
        EXPECT_EQ(present.dayLine, "3日目 - 昼");
        EXPECT_TRUE(present.reacts);
    }
}

TEST(SettingsScreenLabelTest, ThePercentLabelTakesTheWholePartAndStepsAreExactDecimals)
{
    // 0.57 * 100 is slightly below 57 as a double, so its whole part is 56; rounding would give 57
    // and turn 0.999 into 100%.
    const struct {
        double value;
        QString label;
    } labels[] = {{0.0, "0%"},  {0.1, "10%"}, {0.3, "30%"},  {0.57, "56%"},
                  {0.7, "70%"}, {0.9, "90%"}, {1.0, "100%"}, {0.999, "99%"}};
    for (const auto& c : labels)
        EXPECT_EQ(SettingsScreenState::percentLabel(c.value), c.label) << c.value;

    // A slider position after three steps of 0.1 stores the decimal 0.3.
    EXPECT_EQ(SettingsScreenState::snapToStep(0.1 + 0.1 + 0.1), 0.3);
    // 0.64 goes to the nearest tenth, and values outside 0 to 1 end at the nearer limit.
    EXPECT_EQ(SettingsScreenState::snapToStep(0.64), 0.6);
    EXPECT_EQ(SettingsScreenState::snapToStep(-0.2), 0.0);
    EXPECT_EQ(SettingsScreenState::snapToStep(1.3), 1.0);
    // Dividing gives the double nearest to each decimal, as a literal would. Adding up 0.1 would
    // not: three steps make 0.30000000000000004.
    for (int step = 0; step <= 10; ++step)
        EXPECT_EQ(SettingsScreenState::percentLabel(step / 10.0), QString::number(step * 10) + "%");
}

} // namespace
} // namespace velmoria::test
