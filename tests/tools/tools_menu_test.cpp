/*
 * Checks that a tool list becomes a fixed row of menu entries, visible for the tools in use and
 * hidden with an empty caption for the rest.
 */
#include "workbench/tools/tools_menu.h"

#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct MenuCase {
  const char* name;
  int tools;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class ToolsMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ToolsMenuTest, ShowsOneEntryPerToolInOrderAndHidesTheRest) {
  std::vector<ToolEntry> tools;
  for (int i = 1; i <= GetParam().tools; ++i) tools.push_back({QStringLiteral("tool %1").arg(i), "f", "", ""});
  ToolList list = testing::ListOf(tools);
  // Fills the slot just past ToolCount to show that the count, not the slot's content, decides
  // what is visible. A full list has no such slot, hence the guard.
  if (GetParam().tools < kMaxTools) list.ToolTable[GetParam().tools + 1].Title = "stale";  // never shown
  const auto entries = ToolsMenuEntries(list);
  // Tool slots count from 1 but the entries from 0, so slot i is checked at entries[i - 1].
  for (int i = 1; i <= kMaxTools; ++i) {
    const bool shown = i <= GetParam().tools;
    EXPECT_EQ(entries[i - 1].visible, shown) << i;
    EXPECT_EQ(entries[i - 1].caption, shown ? QStringLiteral("tool %1").arg(i) : QString()) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolsMenuTest,
                         ::testing::Values(MenuCase{"None", 0}, MenuCase{"Three", 3}, MenuCase{"Twelve", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolsMenu, ActionNames) {
  EXPECT_EQ(ToolActionName(1), "ITool(1)");
  EXPECT_EQ(ToolActionName(12), "ITool(12)");
}

}  // namespace
}  // namespace molvek
