/*
 * Checks that opened links end up as text in a list, that mail links are percent-encoded, and that
 * a test can set device facts such as the region.
 */
#include "engine/platform/Links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DeviceInfo.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using LinksTest = tests::EngineTest;

TEST_F(LinksTest, MailLinksAreEscapedAndRecordedNeverOpened)
{
    Links::OpenURL("https://example.com/privacy");
    Links::OpenMail("support@example.com", "Snowsling Support Request",
                    "Line 1\nDevice: " + DeviceInfo::deviceModel());
    // An empty URL leaves no entry.
    Links::OpenURL("");
    EXPECT_EQ(Links::openedUrls(),
              (std::vector<std::string>{
                  "https://example.com/privacy",
                  "mailto:support@example.com?subject=Snowsling%20Support%20Request&body=Line%201%"
                  "0ADevice%3A%20Headless%20PC"}));
    // Escaping works on UTF-8 bytes, so é becomes two escapes, %C3%A9.
    EXPECT_EQ(Links::EscapeDataString("a-b_c.d~e/é"), "a-b_c.d~e%2F%C3%A9");

    EXPECT_EQ(DeviceInfo::safeArea(), Rect(0.0f, 0.0f, 1080.0f, 1920.0f));
    DeviceInfo::SetRegion("DE");
    EXPECT_EQ(DeviceInfo::region(), "DE");
}

}
}
