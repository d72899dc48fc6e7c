/*
 * Counts parentheses in one pass over the text, then formats both counts and their balance as a
 * report.
 */
#include "workbench/text/brackets.h"

#include "workbench/text/counters.h"

namespace molvek {

BracketCounts CountBrackets(TextView text) {
  // Branch-free, so that the compiler vectorises it.
  BracketCounts counts;
  for (char16_t c : text) {
    // The comparison adds 1 on a match, else 0.
    counts.left += (c == u'(');
    counts.right += (c == u')');
  }
  return counts;
}

Text BracketReport(const BracketCounts& counts) {
  Text report = u"( :" + WithSignPlace(counts.left);
  report += kLineBreak;
  report += u") :" + WithSignPlace(counts.right);
  report += kLineBreak;
  report += u"---------";
  report += kLineBreak;
  // No line break follows, so the report ends with the balance.
  report += u"Balance:" + WithSignPlace(counts.Balance());
  return report;
}

}  // namespace molvek
