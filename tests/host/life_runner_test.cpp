// vivarell-life run as a user runs it, and its colonies held against those of
// an independent implementation, bgolly, on the same torus.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "patterns/pattern.h"
#include "patterns/pattern_gallery.h"

namespace {

const std::filesystem::path workFolder = VIVARELL_RUNNER_WORK_DIR;

struct Outcome {
    int exitCode;
    std::string output;  // standard output and error together
};

std::string quoted(const std::string& argument) {
    std::string result = "'";
    for (char c : argument) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

Outcome runCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "could not start " + command};
    std::string output;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

Outcome runner(const std::vector<std::string>& arguments) {
    std::string command = VIVARELL_LIFE_RUNNER;
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    return runCommand(command);
}

std::filesystem::path workFile(const std::string& name) {
    std::filesystem::create_directories(workFolder);
    return workFolder / name;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The living cells of an RLE file folded onto a torus of the size given.
using Torus = std::set<std::pair<int32_t, int32_t>>;
Torus cellsOnTorus(const std::string& rle, int32_t columns, int32_t rows) {
    Torus cells;
    if (rle.find("x = 0, y = 0") != std::string::npos) return cells;  // how bgolly writes an empty colony
    Pattern pattern;
    const PatternRead read = readPattern(PatternFormat::rle, rle.data(), rle.size(), pattern);
    EXPECT_TRUE(read.ok) << read.message << "\n" << rle;
    for (const PatternCell& cell : pattern) cells.emplace(cell.x % columns, cell.y % rows);
    return cells;
}

// bgolly writes only the box around the cells, so where on the torus they are
// is lost: the two agree when one is the other moved round the torus.
bool sameUpToTranslation(const Torus& ours, const Torus& theirs, int32_t columns, int32_t rows) {
    if (ours.size() != theirs.size()) return false;
    if (ours.empty()) return true;
    const auto [firstX, firstY] = *ours.begin();
    for (const auto& [x, y] : theirs) {
        const int32_t dx = firstX - x + columns, dy = firstY - y + rows;
        Torus moved;
        for (const auto& [cx, cy] : theirs) moved.emplace((cx + dx) % columns, (cy + dy) % rows);
        if (moved == ours) return true;
    }
    return false;
}

TEST(LifeRunner, BadArgumentsGetTheUsageAndExitCode2) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{}, "nothing to do"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"glider.rle"}, "unknown option glider.rle"},
        {{"--size", "3x10", "--soup", "1", "--generations", "1"}, "--size 3x10: give WxH, each 4 to 1024"},
        {{"--size", "20", "--soup", "1", "--generations", "1"}, "--size 20:"},
        {{"--size", "2000x10", "--soup", "1", "--generations", "1"}, "--size 2000x10:"},
        {{"--size", "x", "--soup", "1", "--generations", "1"}, "--size x:"},
        {{"--soup", "1", "--generations", "1"}, "give the colony's --size"},
        {{"--size", "20x10", "--generations", "1"}, "give --pattern, --gallery or --soup"},
        {{"--size", "20x10", "--soup", "1"}, "give the number of --generations"},
        {{"--size", "20x10", "--soup", "1", "--gallery", "Glider", "--generations", "1"}, "give one of"},
        {{"--size", "20x10", "--soup", "-1", "--generations", "1"}, "--soup -1: give a seed"},
        {{"--size", "20x10", "--soup", "4294967296", "--generations", "1"}, "--soup 4294967296"},
        {{"--size", "20x10", "--soup", "1", "--generations", "ten"}, "--generations ten"},
        {{"--size", "20x10", "--soup", "1", "--generations", "-5"}, "--generations -5"},
        {{"--rule", "B0/S23", "--size", "20x10", "--soup", "1", "--generations", "1"}, "--rule: B0 is refused"},
        {{"--rule", "B3/S2q", "--size", "20x10", "--soup", "1", "--generations", "1"}, "'q' cannot appear"},
        {{"--size", "20x10", "--soup", "1", "--generations"}, "--generations needs a value"},
        {{"--check"}, "--check needs a file or folder"},
        {{"--list", "--soup", "1"}, "run no colony"},
    };
    for (const auto& [arguments, reason] : cases) {
        const Outcome outcome = runner(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
        EXPECT_NE(outcome.output.find(reason), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("usage: vivarell-life"), std::string::npos) << outcome.output;
    }
    const Outcome help = runner({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--check PATH..."), std::string::npos);
}

TEST(LifeRunner, AStartThatCannotBeUsedExitsWith1AndSaysWhy) {
    writeFile(workFile("wide.rle"), "x = 40, y = 1\n40o!\n");
    writeFile(workFile("broken.rle"), "x = 3, y = 3\nbo$2bo$3");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--pattern", workFile("missing.rle").string()}, "cannot be opened"},
        {{"--pattern", workFile("wide.rle").string()}, "larger than the colony of 20 x 10"},
        {{"--pattern", workFile("broken.rle").string()}, "cut short"},
        {{"--gallery", "Unicorn"}, "Unicorn: is not in the gallery"},
    };
    for (const auto& [start, reason] : cases) {
        std::vector<std::string> arguments = {"--size", "20x10", "--generations", "1"};
        arguments.insert(arguments.end(), start.begin(), start.end());
        const Outcome outcome = runner(arguments);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
        EXPECT_NE(outcome.output.find(reason), std::string::npos) << outcome.output;
    }
}

TEST(LifeRunner, ASoupIsTheSameForTheSameSeedAndTheOutputReadsBack) {
    const std::vector<std::string> soup = {"--size", "30x20", "--soup", "77", "--generations", "10"};
    const Outcome first = runner(soup), again = runner(soup);
    std::vector<std::string> otherSeed = soup;
    otherSeed[3] = "78";
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(again.output, first.output);
    EXPECT_NE(runner(otherSeed).output, first.output);
    EXPECT_NE(first.output.find("#CXRLE Pos=-15,-10\n"), std::string::npos);
    EXPECT_NE(first.output.find("x = 30, y = 20, rule = B3/S23\n"), std::string::npos);

    // Written to a file, and read back as a pattern of the colony's size, it is the same colony.
    std::vector<std::string> toFile = soup;
    toFile.insert(toFile.end(), {"--output", workFile("soup.rle").string()});
    ASSERT_EQ(runner(toFile).exitCode, 0);
    EXPECT_EQ(readFile(workFile("soup.rle")), first.output);
    const Outcome readBack =
        runner({"--size", "30x20", "--pattern", workFile("soup.rle").string(), "--generations", "0"});
    ASSERT_EQ(readBack.exitCode, 0) << readBack.output;
    EXPECT_EQ(cellsOnTorus(readBack.output, 30, 20), cellsOnTorus(first.output, 30, 20));
    EXPECT_GT(cellsOnTorus(first.output, 30, 20).size(), 20u);
}

TEST(LifeRunner, APatternRunsWithItsOwnRuleUnlessOneIsGiven) {
    writeFile(workFile("replicator.rle"), "x = 5, y = 5, rule = B36/S23\n2b3o$bo2bo$o3bo$o2bo$3o!\n");
    writeFile(workFile("plain.cells"), "!Name: no rule\nOOO\n");
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--pattern", workFile("replicator.rle").string()}, "rule = B36/S23"},
        {{"--pattern", workFile("replicator.rle").string(), "--rule", "Life"}, "rule = B3/S23"},
        {{"--pattern", workFile("plain.cells").string()}, "rule = B3/S23"},
        {{"--pattern", workFile("plain.cells").string(), "--rule", "B2/S"}, "rule = B2/S"},
    };
    for (const auto& [start, header] : cases) {
        std::vector<std::string> arguments = {"--size", "20x10", "--generations", "1"};
        arguments.insert(arguments.end(), start.begin(), start.end());
        const Outcome outcome = runner(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_NE(outcome.output.find(header), std::string::npos) << outcome.output;
    }
}

TEST(LifeRunner, BurstingAndReseedingAreSwitches) {
    // A block alone: with bursting, it splits when its cells pass age 60; with
    // reseeding, four cells are a colony thinned out, and a soup follows.
    const std::vector<std::string> block = {"--size", "20x16", "--gallery", "Block", "--generations", "70"};
    std::vector<std::string> still = block, reseeded = block;
    still.push_back("--no-burst");
    reseeded.insert(reseeded.end(), {"--no-burst", "--reseed"});
    EXPECT_EQ(cellsOnTorus(runner(still).output, 20, 16).size(), 4u);
    EXPECT_NE(cellsOnTorus(runner(block).output, 20, 16), cellsOnTorus(runner(still).output, 20, 16));
    EXPECT_GT(cellsOnTorus(runner(reseeded).output, 20, 16).size(), 10u);
}

TEST(LifeRunner, CheckSaysForEachPatternFileWhetherItCanBeUsed) {
    const std::filesystem::path folder = workFile("folder");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "inner.rle");  // a folder, not a file
    writeFile(folder / "glider.rle", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
    writeFile(folder / "glider.cells", "!Name: Glider\n.O.\n..O\nOOO\n");
    writeFile(folder / "glider.lif", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n");
    writeFile(folder / "notes.txt", "not a pattern");
    const Outcome good = runner({"--check", folder.string()});
    EXPECT_EQ(good.exitCode, 0) << good.output;
    for (const char* line : {"glider.rle: ok: Glider, 3 x 3 cells, 5 living, rule B3/S23\n",
                             "glider.cells: ok: Glider, 3 x 3 cells, 5 living, no rule of its own\n",
                             "glider.lif: ok: 3 x 3 cells, 5 living, no rule of its own\n"})
        EXPECT_NE(good.output.find(line), std::string::npos) << line << "\n" << good.output;
    EXPECT_EQ(good.output.find("notes.txt"), std::string::npos);
    EXPECT_EQ(good.output.find("inner.rle"), std::string::npos);

    writeFile(folder / "cut.rle", "x = 3, y = 3\nbo$2b");
    writeFile(folder / "wide.rle", "x = 300, y = 1\n300o!");
    writeFile(folder / "huge.rle", std::string(10u << 20, 'o'));
    const Outcome bad = runner({"--check", folder.string(), (folder / "glider.rle").string()});
    EXPECT_EQ(bad.exitCode, 1);
    for (const char* line : {"cut.rle: Line 2: The cells end without '!'",
                             "wide.rle: the pattern is 300 x 1 cells, larger than the colony of 200 x 150",
                             "huge.rle: is 10485760 bytes; pattern files of up to 4 MB are read", "glider.rle: ok"})
        EXPECT_NE(bad.output.find(line), std::string::npos) << line << "\n" << bad.output;
    // Against a colony of the size given.
    writeFile(folder / "five.rle", "x = 5, y = 1\n5o!");
    EXPECT_EQ(runner({"--check", (folder / "five.rle").string(), "--size", "4x4"}).exitCode, 1);
    EXPECT_EQ(runner({"--check", (folder / "five.rle").string(), "--size", "5x4"}).exitCode, 0);

    std::filesystem::create_directories(workFile("empty folder"));
    const Outcome empty = runner({"--check", workFile("empty folder").string()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.output.find("no .rle, .lif, .life or .cells files"), std::string::npos);
}

TEST(LifeRunner, ListShowsTheGallery) {
    const Outcome list = runner({"--list"});
    EXPECT_EQ(list.exitCode, 0);
    for (const GalleryPattern& entry : galleryPatterns)
        EXPECT_NE(list.output.find(entry.name), std::string::npos) << entry.name;
}

// One colony run for 100 generations, bursting off, by vivarell-life and by
// bgolly from vivarell-life's first generation.
struct Agreement {
    std::string name;
    std::vector<std::string> start;  // the runner's arguments that choose the start and rule
    std::string rule;                // for bgolly
    int32_t columns;
    int32_t rows;
};

// How a case shows in test listings: its name and rule, not its bytes.
void PrintTo(const Agreement& agreement, std::ostream* out) { *out << agreement.name << " " << agreement.rule; }

std::string testName(const testing::TestParamInfo<Agreement>& info) {
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class AgreesWithBgolly : public testing::TestWithParam<Agreement> {};

TEST_P(AgreesWithBgolly, After100Generations) {
    const Agreement& a = GetParam();
    const std::string size = std::to_string(a.columns) + "x" + std::to_string(a.rows);
    const std::filesystem::path start = workFile(testName({a, 0}) + "-0.rle"),
                                ours = workFile(testName({a, 0}) + "-100.rle"),
                                theirs = workFile(testName({a, 0}) + "-bgolly.rle");
    for (const auto& [generations, file] : {std::pair{"0", start}, std::pair{"100", ours}}) {
        std::vector<std::string> arguments = {"--size",     size,       "--generations", generations,
                                              "--no-burst", "--output", file.string()};
        arguments.insert(arguments.end(), a.start.begin(), a.start.end());
        const Outcome outcome = runner(arguments);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    }
    const std::string torus = a.rule + ":T" + std::to_string(a.columns) + "," + std::to_string(a.rows);
    const Outcome golly = runCommand("bgolly -q -q -m 100 -r " + quoted(torus) + " -o " + quoted(theirs.string()) +
                                     " " + quoted(start.string()));
    ASSERT_EQ(golly.exitCode, 0) << "bgolly (Debian's golly package) did not run: " << golly.output;

    const Torus first = cellsOnTorus(readFile(start), a.columns, a.rows);
    const Torus ourCells = cellsOnTorus(readFile(ours), a.columns, a.rows);
    const Torus theirCells = cellsOnTorus(readFile(theirs), a.columns, a.rows);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(ourCells.empty()) << "nothing left to compare";
    EXPECT_TRUE(sameUpToTranslation(ourCells, theirCells, a.columns, a.rows))
        << ourCells.size() << " cells here, " << theirCells.size() << " from bgolly";
}

std::vector<Agreement> soups() {
    std::vector<Agreement> cases;
    for (const char* rule : {"B3/S23", "B36/S23", "B3678/S34678", "B36/S125", "B368/S245", "B3/S12345", "B3/S45678",
                             "B2/S", "B234/S", "B345/S5", "B3/S012345678"})
        cases.push_back({rule, {"--rule", rule, "--soup", "11"}, rule, 47, 35});
    return cases;
}

std::vector<Agreement> galleryPatternsWithTheirRules() {
    std::vector<Agreement> cases;
    for (const GalleryPattern& entry : galleryPatterns) {
        Pattern pattern;
        readGalleryPattern(galleryPatternIndex(entry.name), pattern);
        cases.push_back({entry.name, {"--gallery", entry.name}, ruleText(pattern.rule).text, 64, 48});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Soup, AgreesWithBgolly, testing::ValuesIn(soups()), testName);
INSTANTIATE_TEST_SUITE_P(Gallery, AgreesWithBgolly, testing::ValuesIn(galleryPatternsWithTheirRules()), testName);

}  // namespace
