/*
 * Gives the model tests a controlled setting: a known script, a clock set by hand and an empty
 * data folder. ModelTest puts these into process-wide state before each test and takes them out
 * afterwards, so tests that use GameState, LocalStore or Clock derive from it. Expected values in
 * the tests depend on the contents of the script, so changing it can break them.
 */
#pragma once

#include "foundation/Clock.h"
#include "model/GameState.h"
#include "model/LocalStore.h"
#include "model/ScriptInformation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaru::testing {

// 24 * 60 * 60 * 1000 milliseconds.
constexpr double kDayMs = 86400000.0;
// Two to the power of 32: a time of kTwo32 + 5 keeps only 5 in its lower 32 bits.
constexpr double kTwo32 = 4294967296.0;
// A wall-clock moment with an ordinary 32-bit reduction (about November 2023).
constexpr double kNow = 1.7e12;

// A small script with the application's systems, alphabets and groups and a few characters that
// exercise the eligibility rule.
inline QByteArray smallScriptXml() {
    // シ appears twice, with a different reading for each set of systems. ヲ is in two groups,
    // "historical" is the one group that is off by default, and nihon-shiki can also be found by
    // an old id.
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<root id="kana">
  <systems>
    <system id="hepburn" name="Revised Hepburn" default="true"/>
    <system id="nihon-shiki" name="Nihon-shiki" old-ids="nippon-shiki"/>
    <system id="kunrei-shiki" name="Kunrei-shiki"/>
  </systems>
  <alphabets>
    <alphabet id="katakana" name="Katakana" default="true"/>
    <alphabet id="hiragana" name="Hiragana" default="true"/>
  </alphabets>
  <groups>
    <group id="gojuon" name="Gojuon" default="true"/>
    <group id="yoon" name="Yoon" default="true"/>
    <group id="dakuten" name="Dakuten" default="true"/>
    <group id="handakuten" name="Handakuten" default="true"/>
    <group id="rare" name="Rare" default="true"/>
    <group id="historical" name="Historical" default="false"/>
  </groups>
  <characters>
    <character symbol="ア" roman="a" level="1" alphabet="katakana" groups="gojuon"/>
    <character symbol="イ" roman="i" level="1" alphabet="katakana" groups="gojuon"/>
    <character symbol="シ" roman="shi" level="3" alphabet="katakana" groups="gojuon" systems="hepburn"/>
    <character symbol="シ" roman="si" level="3" alphabet="katakana" groups="gojuon" systems="nihon-shiki,kunrei-shiki"/>
    <character symbol="キャ" roman="kya" level="5" alphabet="katakana" groups="yoon"/>
    <character symbol="ヲ" roman="wo" level="6" alphabet="katakana" groups="gojuon,rare"/>
    <character symbol="ヰ" roman="wi" level="7" alphabet="katakana" groups="historical"/>
    <character symbol="あ" roman="a" level="1" alphabet="hiragana" groups="gojuon"/>
    <character symbol="が" roman="ga" level="4" alphabet="hiragana" groups="dakuten"/>
  </characters>
</root>)");
}

// Installs the small script and a manual clock at kNow; a fresh, empty data folder for stores.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so no test runs without its
        // folder or script.
        ASSERT_TRUE(m_dataDir.isValid());
        LocalStore::setDataDirectory(m_dataDir.path());
        GameState::script = ScriptInformation::fromXMLText(smallScriptXml());
        ASSERT_TRUE(GameState::script);
        Clock::useManual(0, kNow);
    }
    // The manager is released while its folder is still set and still exists, so anything it does
    // on closing stays inside that folder.
    void TearDown() override {
        GameState::currentProfile.reset();
        GameState::profileManager.reset();
        GameState::script.reset();
        LocalStore::setDataDirectory(QString());
        Clock::useReal();
    }
    [[nodiscard]] QString dataDir() const { return m_dataDir.path(); }

private:
    // Each test has its own fixture object and so its own folder, which is deleted along with it.
    QTemporaryDir m_dataDir;
};

} // namespace tessaru::testing
