#pragma once

// Fixtures that need no widgets: the English interface texts with the
// default settings, and a temporary notes folder.

#include "core/Settings.h"
#include "utilities/translation/Translation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ov::test {

// The English texts and the default settings for the length of one test;
// the settings it found are restored at its end.
class DefaultSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            LoadLanguage(QStringLiteral("english.lng"), QStringLiteral(OV_SOURCE_DIR "/resources/lang")));
        m_savedSettings = Settings();
        Settings() = AAA_STRUCT();
    }
    void TearDown() override { Settings() = m_savedSettings; }

private:
    AAA_STRUCT m_savedSettings;
};

// The same with a temporary folder as the notes folder.
class NotesFolderTest : public DefaultSettingsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DefaultSettingsTest::SetUp();
        Settings().notesFolder = m_dir.path();
    }

    QTemporaryDir m_dir;
};

} // namespace ov::test
