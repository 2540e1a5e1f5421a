#include "model/ScriptInformation.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

TEST(ScriptCharacterTest, IdIsFourHexDigitsPerUnit) {
    EXPECT_EQ(ScriptCharacter::idOf(QStringLiteral("ア")), QStringLiteral("30a2"));
}

} // namespace
} // namespace tessaru
