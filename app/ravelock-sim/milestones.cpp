/*
 * Turns the per-seed tables into milestones and writes them as one CSV summary. FindMilestones
 * goes through the columns and stores, for each milestone, one optional time per seed in the order
 * of the runs; the statistics skip the empty ones. WriteSummary relies on that order, since its
 * seed columns come from the runs and its cells from the milestones.
 */
#include "app/ravelock-sim/milestones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace sim {
namespace {

// Sorted upwards, which Median, Lowest and Highest depend on.
std::vector<double> ReachedSeconds(const Milestone& m) {
  std::vector<double> out;
  for (const auto& s : m.seconds)
    if (s) out.push_back(*s);
  std::sort(out.begin(), out.end());
  return out;
}

// The milestones "<name> <k>" for k = from.. the highest any table reached in column.
void AddLevels(std::vector<Milestone>& out, const std::vector<MinuteTable>& tables, const std::string& column,
               const std::string& name, int from) {
  // Stays 0 when no table has the column, and then no milestone is added for it.
  double highest = 0;
  for (const MinuteTable& t : tables)
    if (const auto c = t.Column(column)) highest = std::max(highest, t.Highest(*c));
  // The highest value is cut to a whole number: 3.7 from level 1 gives levels 1, 2 and 3.
  for (int k = from; k <= static_cast<int>(highest); ++k) {
    Milestone m{name + " " + std::to_string(k), {}};
    for (const MinuteTable& t : tables) {
      const auto c = t.Column(column);
      // An entry is added even when the column is missing, to keep the seeds lined up.
      m.seconds.push_back(c ? t.FirstReached(*c, k) : std::nullopt);
    }
    out.push_back(std::move(m));
  }
}

std::string Cell(const std::optional<double>& v) {
  // An empty cell keeps "not reached" apart from a time of 0.
  if (!v) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", *v);
  return text;
}

// A status may hold a comma ("crashed (signal 11, Segmentation fault)"): quoted as CSV wants.
std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  // Quotes inside are doubled: say "hi" becomes "say ""hi""".
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

int Milestone::Reached() const {
  return static_cast<int>(std::count_if(seconds.begin(), seconds.end(), [](const auto& s) { return s.has_value(); }));
}

std::optional<double> Milestone::Median() const {
  const std::vector<double> v = ReachedSeconds(*this);
  if (v.empty()) return std::nullopt;
  const std::size_t n = v.size();
  // Times 60, 90, 150 give 90; with 300 added, the middle pair gives (90 + 150) / 2 = 120.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::optional<double> Milestone::Lowest() const {
  const std::vector<double> v = ReachedSeconds(*this);
  if (v.empty()) return std::nullopt;
  return v.front();
}

std::optional<double> Milestone::Highest() const {
  const std::vector<double> v = ReachedSeconds(*this);
  if (v.empty()) return std::nullopt;
  return v.back();
}

std::vector<Milestone> FindMilestones(const std::vector<SeedRun>& runs, const std::vector<MinuteTable>& tables) {
  std::vector<Milestone> out;
  Milestone tutorial{"tutorial done", {}};
  for (const SeedRun& r : runs)
    tutorial.seconds.push_back(r.ok && r.tutorialDoneAt >= 0 ? std::optional<double>(r.tutorialDoneAt) : std::nullopt);
  out.push_back(std::move(tutorial));
  AddLevels(out, tables, "areas_open", "area", 1);
  // The upgrade columns are the cards of the first table that has any.
  for (const MinuteTable& t : tables) {
    if (t.columns.empty()) continue;
    for (const std::string& c : t.columns)
      if (c.rfind("upgrade_", 0) == 0) AddLevels(out, tables, c, c + " level", 1);
    // One table is enough to name the columns: AddLevels itself goes over all tables, so another
    // round would add the same milestones again.
    break;
  }
  AddLevels(out, tables, "part_level", "part level", 2);
  Milestone loss{"loss", {}};
  for (const MinuteTable& t : tables) {
    const auto c = t.Column("lost");
    loss.seconds.push_back(c ? t.FirstReached(*c, 1) : std::nullopt);
  }
  out.push_back(std::move(loss));
  return out;
}

engine::Status WriteSummary(const std::string& path, const std::vector<SeedRun>& runs,
                            const std::vector<Milestone>& milestones) {
  std::ofstream out(path);
  if (!out) return engine::Fail("cannot write " + path);
  out << "milestone,reached,median_s,lowest_s,highest_s";
  for (const SeedRun& r : runs) out << ",seed_" << r.seed;
  out << "\n";
  const auto ok = std::count_if(runs.begin(), runs.end(), [](const SeedRun& r) { return r.ok; });
  // The trailing commas leave the median, lowest and highest cells empty, so the first status
  // falls under the first seed.
  out << "status," << ok << "/" << runs.size() << ",,,";
  for (const SeedRun& r : runs) out << "," << Quoted(r.status);
  out << "\n";
  for (const Milestone& m : milestones) {
    out << m.name << "," << m.Reached() << "/" << runs.size() << "," << Cell(m.Median()) << "," << Cell(m.Lowest())
        << "," << Cell(m.Highest());
    for (const auto& s : m.seconds) out << "," << Cell(s);
    out << "\n";
  }
  // Flushed before the check, so that an error in writing the last buffered text is reported too.
  out.flush();
  if (!out) return engine::Fail("cannot write " + path);
  return engine::Success();
}

}  // namespace sim
