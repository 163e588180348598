/*
 * Checks how AudioConstants fills its six fade defaults from ui_config.json under the asset root,
 * and when a later call reads the file again. The defaults and the loaded flag are static, so the
 * fixture resets them for each test and points the asset root at a temporary folder. A test writes
 * a config, runs initialize() and compares all six values.
 */
#include "helpers/run_task.h"
#include "platform/asset_root.h"
#include "services/audio_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmoria {
namespace {

struct Defaults {
    double bgmIn, bgmOut, seIn, seOut, voiceIn, voiceOut;
};

// The aggregate is filled by position, so this order must match the fields of Defaults.
Defaults current()
{
    return {AudioConstants::defaultBgmFadeIn,   AudioConstants::defaultBgmFadeOut,
            AudioConstants::defaultSeFadeIn,    AudioConstants::defaultSeFadeOut,
            AudioConstants::defaultVoiceFadeIn, AudioConstants::defaultVoiceFadeOut};
}

void expectDefaults(const Defaults& expected)
{
    const Defaults actual = current();
    EXPECT_DOUBLE_EQ(actual.bgmIn, expected.bgmIn);
    EXPECT_DOUBLE_EQ(actual.bgmOut, expected.bgmOut);
    EXPECT_DOUBLE_EQ(actual.seIn, expected.seIn);
    EXPECT_DOUBLE_EQ(actual.seOut, expected.seOut);
    EXPECT_DOUBLE_EQ(actual.voiceIn, expected.voiceIn);
    EXPECT_DOUBLE_EQ(actual.voiceOut, expected.voiceOut);
}

// The fixture assigns these values itself, so the tests do not notice if the initial values in
// AudioConstants change.
constexpr Defaults builtIn{0.3, 0.5, 0.0, 0.0, 0.0, 0.0};

class AudioConstantsTest : public testing::Test {
protected:
    AudioConstantsTest() : previousRoot_(assetRoot())
    {
        setAssetRoot(root_.path());
        AudioConstants::defaultBgmFadeIn = builtIn.bgmIn;
        AudioConstants::defaultBgmFadeOut = builtIn.bgmOut;
        AudioConstants::defaultSeFadeIn = builtIn.seIn;
        AudioConstants::defaultSeFadeOut = builtIn.seOut;
        AudioConstants::defaultVoiceFadeIn = builtIn.voiceIn;
        AudioConstants::defaultVoiceFadeOut = builtIn.voiceOut;
        // Once this flag is true, initialize() leaves the values alone, so a test that inherited
        // it would read nothing.
        AudioConstants::loaded = false;
    }
    ~AudioConstantsTest() override { setAssetRoot(previousRoot_); }

    void writeConfig(const QByteArray& text)
    {
        QDir().mkpath(root_.path() + "/assets/configs");
        QFile file(root_.path() + "/assets/configs/ui_config.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    void initialize() { test::runTask(scheduler_, AudioConstants::initialize()); }

private:
    // Members are constructed before the constructor body runs, so this exists before the statics
    // are overwritten.
    test::ScopedAudioDefaults saved_;
    QTemporaryDir root_;
    QString previousRoot_;
    test::FakeScheduler scheduler_;
};

TEST_F(AudioConstantsTest, ReadsTheFadeSectionOnce)
{
    // The integer 1 is accepted as a number, and null leaves its default as it was.
    writeConfig(R"({"audio_fade_config": {"default_bgm_fade_in": 1, "default_se_fade_out": 0.25,
                    "default_voice_fade_in": null}})");
    initialize();
    EXPECT_TRUE(AudioConstants::loaded);
    expectDefaults({1.0, 0.5, 0.0, 0.25, 0.0, 0.0});

    // The new value 9 must not show up, because the first read succeeded.
    writeConfig(R"({"audio_fade_config": {"default_bgm_fade_in": 9}})");
    initialize();
    EXPECT_DOUBLE_EQ(AudioConstants::defaultBgmFadeIn, 1.0);
}

TEST_F(AudioConstantsTest, StopsAtTheFirstValueThatIsNoNumberAndReadsAgainNextTime)
{
    // Values are applied one at a time: 2 and 3 stay, "slow" stops the reading, and the 4 after it
    // is never reached.
    writeConfig(R"({"audio_fade_config": {"default_bgm_fade_in": 2, "default_bgm_fade_out": 3,
                    "default_se_fade_in": "slow", "default_se_fade_out": 4}})");
    initialize();
    EXPECT_FALSE(AudioConstants::loaded);
    expectDefaults({2.0, 3.0, 0.0, 0.0, 0.0, 0.0});

    writeConfig(R"({"audio_fade_config": {"default_se_fade_in": 0.1}})");
    initialize();
    EXPECT_TRUE(AudioConstants::loaded);
    // The 2 and 3 come from the failed attempt. A retry does not go back to the built-in values.
    expectDefaults({2.0, 3.0, 0.1, 0.0, 0.0, 0.0});
}

TEST_F(AudioConstantsTest, KeepsTheBuiltInValuesWithoutAUsableSection)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        bool loaded;
    };
    // A missing or null section still counts as loaded, because the file itself was usable. A
    // section of the wrong type does not.
    const Case cases[] = {
        {"no file", std::nullopt, false},
        {"not JSON", "{", false},
        {"not an object", "[1]", false},
        {"no section", R"({"text_speed": {}})", true},
        {"null section", R"({"audio_fade_config": null})", true},
        {"section not an object", R"({"audio_fade_config": [0.1]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its flag and file behind, so both are cleared first.
        AudioConstants::loaded = false;
        QFile::remove(assetRoot() + "/assets/configs/ui_config.json");
        if (c.file)
            writeConfig(*c.file);
        initialize();
        EXPECT_EQ(AudioConstants::loaded, c.loaded);
        expectDefaults(builtIn);
    }
}

} // namespace
} // namespace velmoria
