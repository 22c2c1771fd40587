// vivarell-life: runs a colony without Windows and prints it as RLE, or checks
// pattern files before a pattern folder is used. A host program: it links the
// automaton and the patterns alone.

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "automaton/colony.h"
#include "automaton/random_numbers.h"
#include "census/object_census.h"
#include "patterns/colony_wiring.h"
#include "patterns/pattern.h"
#include "patterns/pattern_files.h"
#include "patterns/pattern_gallery.h"
#include "patterns/pattern_placement.h"
#include "patterns/rle_writer.h"
#include "rules/named_rules.h"
#include "rules/rule_choice.h"
#include "rules/rule_file.h"
#include "rules/rule_library.h"
#include "rules/rule_notation.h"

namespace {

constexpr char usage[] =
    "usage: vivarell-life [--rule RULE] [--rules DIR] [--size WxH] (--pattern FILE | --gallery NAME |\n"
    "                     --soup SEED) --generations N [--burst | --no-burst] [--reseed]\n"
    "                     [--cell-limit N] [--output FILE] [--objects]\n"
    "       vivarell-life --check PATH... [--rules DIR] [--size WxH] [--screen WxH]\n"
    "       vivarell-life --list\n";

constexpr char help[] =
    "Runs a colony for N generations and prints it as RLE (with a rule of more than two states,\n"
    "multi-state RLE: . dead, A living, B, C, ... dying): a pattern on the unbounded plane, or on\n"
    "the bounded grid that its file's rule names (such as B3/S23:T30,20), where the file puts it,\n"
    "the output giving its box and where that lies (#CXRLE Pos=x,y); with --size, and for a soup,\n"
    "on a WxH torus (4 to 4096 each way), all of which is written.\n"
    "  --rule RULE      a rule of any family: life-like B3/S23 (or 23/3), Generations 345/2/4 (or\n"
    "                   B2/S345/C4), von Neumann and hexagonal ones with the suffix V or H (B1/S1V,\n"
    "                   B2/S34H), isotropic non-totalistic B3/S2-i34q, MAP rules (MAP and the base64\n"
    "                   of the 512 next states), Larger than Life rules R5,C0,M1,S34..58,B34..45,NM\n"
    "                   (or 5,34,45,34,58; NN and NC for the diamond and the circle), or a named\n"
    "                   rule such as HighLife, or the name of a rule file (NAME.rule, see --rules);\n"
    "                   without it, the pattern's own rule, else B3/S23\n"
    "  --rules DIR      rule files are looked for beside the pattern file, in the Rules folder beside\n"
    "                   it, then in DIR (names compare ignoring case)\n"
    "  --pattern FILE   starts from a pattern file (.rle, .mcl, .mc, .lif, .life, .cells, one of those\n"
    "                   gzipped as .gz, or a .zip archive: its first pattern that reads) with its\n"
    "                   dying cells, if it has any (on a torus, in the middle)\n"
    "  --gallery NAME   starts from a pattern of the built-in gallery (see --list)\n"
    "  --soup SEED      starts from a random soup, the same for the same seed (0 to 4294967295)\n"
    "  --burst          a pattern's cells older than 60 generations burst into children too, as a\n"
    "                   soup's and those of a pattern on a --size torus do\n"
    "  --no-burst       cells older than 60 generations live on instead of bursting into children\n"
    "  --reseed         with --size: reseeds a colony that thins out or stalls, as the saver does\n"
    "  --cell-limit N   ends a run on the plane whose window onto it would pass N positions\n"
    "                   (default 100000000); it ends so, or when memory runs out, with exit code 3\n"
    "  --output FILE    writes the RLE there instead of to the standard output\n"
    "  --objects        prints the census of the last generation instead of the RLE (which --output\n"
    "                   still writes): a line for each code of object, its count, code and name or\n"
    "                   kind, the most common first, and a line for the groups that are no object\n"
    "  --check PATH...  reads each pattern file, and the pattern files in each folder, and says for\n"
    "                   each (for each pattern of an archive) whether the saver can use it (with\n"
    "                   --size, in a colony of that size; else in the largest, 200x150); the exit\n"
    "                   code is 1 if any cannot be used\n"
    "  --screen WxH     with --check: on a monitor of WxH pixels, where a colony grows for a\n"
    "                   larger pattern, to as little as a pixel a cell\n"
    "  --list           lists the gallery's patterns\n";

constexpr int32_t largestSide = largestGridSide;
constexpr int64_t defaultCellLimit = 100000000;
constexpr int32_t largestScreenSide = 16384;

enum class Seed { none, pattern, gallery, soup };

// The exit code of a run whose window passed the cell limit, or that ran out of memory.
constexpr int outgrownExit = 3;

struct Options {
    bool help = false;
    bool check = false;
    bool list = false;
    bool ruleGiven = false;
    std::string ruleText;
    LifeRule rule = conwayRule;  // from ruleText, once the rule files can be looked for
    std::string rulesFolder;
    bool sizeGiven = false;
    int32_t columns = largestColony().columns;  // the saver's grid at the smallest cells
    int32_t rows = largestColony().rows;
    ColonySize screen = {0, 0};  // none: the colony cannot grow
    Seed seed = Seed::none;
    std::string pattern;    // file or gallery name
    uint32_t soupSeed = 1;  // as the C runtime before any seed, for the children of patterns
    bool generationsGiven = false;
    int64_t generations = 0;
    bool bursting = true;
    bool burstGiven = false;
    int64_t cellLimit = defaultCellLimit;
    bool reseeding = false;
    bool objects = false;
    std::string output;
    std::vector<std::string> checkPaths;
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "vivarell-life: %s\n%s(--help says more)\n", message.c_str(), usage);
    return false;
}

bool parseWhole(const char* text, int64_t lowest, int64_t highest, int64_t& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < lowest || parsed > highest) return false;
    value = parsed;
    return true;
}

// WxH, each side from LifeGrid::smallestSide to largest.
bool parseSize(const char* text, int32_t largest, ColonySize& size) {
    const char* x = std::strchr(text, 'x');
    if (x == nullptr) return false;
    const std::string width(text, size_t(x - text));
    int64_t columns = 0, rows = 0;
    if (!parseWhole(width.c_str(), LifeGrid::smallestSide, largest, columns) ||
        !parseWhole(x + 1, LifeGrid::smallestSide, largest, rows))
        return false;
    size = {int32_t(columns), int32_t(rows)};
    return true;
}

bool chooseSeed(Options& options, Seed seed) {
    if (options.seed != Seed::none) return fail("give one of --pattern, --gallery and --soup");
    options.seed = seed;
    return true;
}

// One option with its value, if it takes one; false (with the message) when it is wrong.
bool parseOption(const std::string& option, const char* value, Options& options, bool& tookValue) {
    tookValue = option == "--rule" || option == "--rules" || option == "--size" || option == "--screen" ||
                option == "--pattern" || option == "--gallery" || option == "--soup" || option == "--generations" ||
                option == "--output" || option == "--cell-limit";
    if (tookValue && value == nullptr) return fail(option + " needs a value");
    if (option == "--rule") {
        options.ruleText = value;
        options.ruleGiven = true;
    } else if (option == "--rules") {
        options.rulesFolder = value;
    } else if (option == "--size") {
        ColonySize size = {};
        if (!parseSize(value, largestSide, size))
            return fail(std::string("--size ") + value + ": give WxH, each 4 to 4096, such as 200x150");
        options.columns = size.columns;
        options.rows = size.rows;
        options.sizeGiven = true;
    } else if (option == "--screen") {
        if (!parseSize(value, largestScreenSide, options.screen))
            return fail(std::string("--screen ") + value + ": give WxH in pixels, each 4 to 16384, such as 1920x1080");
    } else if (option == "--pattern" || option == "--gallery") {
        if (!chooseSeed(options, option == "--pattern" ? Seed::pattern : Seed::gallery)) return false;
        options.pattern = value;
    } else if (option == "--soup") {
        int64_t seed = 0;
        if (!parseWhole(value, 0, UINT32_MAX, seed))
            return fail(std::string("--soup ") + value + ": give a seed from 0 to 4294967295");
        if (!chooseSeed(options, Seed::soup)) return false;
        options.soupSeed = uint32_t(seed);
    } else if (option == "--generations") {
        if (!parseWhole(value, 0, INT32_MAX, options.generations))
            return fail(std::string("--generations ") + value + ": give a whole number from 0");
        options.generationsGiven = true;
    } else if (option == "--cell-limit") {
        if (!parseWhole(value, 1, INT64_MAX, options.cellLimit))
            return fail(std::string("--cell-limit ") + value + ": give a whole number of positions from 1");
    } else if (option == "--output") {
        options.output = value;
    } else {
        if (option == "--no-burst") {
            options.bursting = false;
        } else if (option == "--burst") {
            options.burstGiven = true;
        } else if (option == "--reseed") {
            options.reseeding = true;
        } else if (option == "--objects") {
            options.objects = true;
        } else if (option == "--check") {
            options.check = true;
        } else if (option == "--list") {
            options.list = true;
        } else if (option == "--help") {
            options.help = true;
        } else {
            return fail("unknown option " + option);
        }
    }
    return true;
}

bool parseArguments(int argc, char** argv, Options& options) {
    if (argc < 2) return fail("nothing to do");
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options.check && argument.rfind("--", 0) != 0) {
            options.checkPaths.push_back(argument);
            continue;
        }
        bool tookValue = false;
        if (!parseOption(argument, i + 1 < argc ? argv[i + 1] : nullptr, options, tookValue)) return false;
        if (tookValue) ++i;
    }
    if (options.list || options.check) {
        if (options.check && options.checkPaths.empty()) return fail("--check needs a file or folder");
        if (options.seed != Seed::none || options.generationsGiven || options.objects)
            return fail("--check and --list run no colony");
        return true;
    }
    if (options.screen.columns > 0) return fail("--screen goes with --check");
    if (options.help) return true;
    if (options.seed == Seed::none) return fail("give --pattern, --gallery or --soup");
    if (!options.sizeGiven && options.seed == Seed::soup) return fail("give the colony's --size: a soup needs a torus");
    if (!options.sizeGiven && options.reseeding) return fail("--reseed goes with --size: it sows soups on the torus");
    if (options.burstGiven && !options.bursting) return fail("give one of --burst and --no-burst");
    if (!options.generationsGiven) return fail("give the number of --generations");
    return true;
}

// The file's bytes, or a message; a file too large to be a pattern is not read.
bool readFile(const std::string& path, std::string& text, std::string& message) {
    struct stat status = {};
    if (stat(path.c_str(), &status) == 0 && !patternFileFits(uint64_t(status.st_size))) {
        message = "is " + std::to_string(status.st_size) + " bytes; pattern files of up to " +
                  std::to_string(maxPatternFileBytes >> 20) + " MB are read";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        message = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    text.clear();
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) message = "cannot be read";
    return !failed;
}

// Rule files as the library reaches them here.
class RuleFolders final : public RuleFileAccess {
public:
    std::vector<std::string> filesIn(const std::string& folder) const override {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            if (entry->is_regular_file(error)) names.push_back(entry->path().filename().string());
        return names;
    }
    bool read(const std::string& path, std::string& text) const override {
        std::ifstream file(path, std::ios::binary);
        text.assign(maxRuleFileBytes + 1, '\0');
        file.read(&text[0], std::streamsize(text.size()));
        text.resize(size_t(file.gcount()));
        return !file.bad() && (file.good() || file.eof());
    }
};

// The patterns in a file, each with its rule from a rule file if it names
// one (its archive's first), or why there are none.
bool readPatterns(const std::string& path, const Options& options, RuleLibrary& rules, PatternFileContents& contents,
                  std::string& message) {
    std::string bytes;
    if (!readFile(path, bytes, message)) return false;
    contents = readPatternFile(path.c_str(), bytes.data(), bytes.size());
    for (FilePattern& file : contents.patterns)
        if (file.read.ok)
            file.read =
                findPatternRule(file.pattern, rules, ruleFoldersFor(path, options.rulesFolder), contents.ruleFiles);
    return true;
}

// The first pattern in a file that reads, or why none does: the first reason.
bool loadPattern(const std::string& path, const Options& options, RuleLibrary& rules, Pattern& pattern,
                 std::string& message) {
    PatternFileContents contents;
    if (!readPatterns(path, options, rules, contents, message)) return false;
    for (FilePattern& file : contents.patterns) {
        if (file.read.ok) {
            pattern = std::move(file.pattern);
            return true;
        }
    }
    const FilePattern& first = contents.patterns.front();
    message = (first.pathInArchive.empty() ? "" : first.pathInArchive + ": ") + first.read.message;
    return false;
}

// The rule that --rule gives, a rule file's looked for where the pattern's
// would be, else in the --rules folder or here; false with the message when it cannot be used.
bool chooseRule(Options& options, RuleLibrary& rules) {
    if (!options.ruleGiven) return true;
    std::vector<std::string> folders;
    if (options.seed == Seed::pattern)
        folders = ruleFoldersFor(options.pattern, options.rulesFolder);
    else
        folders = {options.rulesFolder.empty() ? "." : options.rulesFolder};
    RuleSearch search(rules, folders);
    const RuleParse parse = parseRule(options.ruleText.data(), options.ruleText.size(), search);
    if (!parse.ok) return fail("--rule: " + std::string(parse.message));
    options.rule = parse.rule;
    return true;
}

bool isFolder(const std::string& path) {
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> patternFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return files;
    while (const dirent* entry = readdir(directory)) {
        if (isPatternFileName(entry->d_name) && !isFolder(folder + "/" + entry->d_name)) files.push_back(entry->d_name);
    }
    closedir(directory);
    sortPatternFileNames(files);
    for (std::string& file : files) file = folder + "/" + file;
    return files;
}

bool checkPattern(const std::string& path, const Pattern& pattern, const Options& options) {
    const ColonySize colony = {options.columns, options.rows};
    const GridFit fit = gridToHold(colony, options.screen, pattern.width, pattern.height);
    if (!fit.fits && options.screen.columns > 0) {
        std::printf("%s: the pattern is %d x %d cells; a %d x %d monitor shows at most %d x %d\n", path.c_str(),
                    int(pattern.width), int(pattern.height), int(options.screen.columns), int(options.screen.rows),
                    int(options.screen.columns), int(options.screen.rows));
        return false;
    }
    if (!fit.fits) {
        std::printf("%s: the pattern is %d x %d cells, larger than the colony of %d x %d\n", path.c_str(),
                    int(pattern.width), int(pattern.height), int(options.columns), int(options.rows));
        return false;
    }
    const std::string name = pattern.name[0] != '\0' ? std::string(pattern.name) + ", " : "";
    const std::string rule =
        pattern.namesRule ? std::string("rule ") + ruleText(pattern.rule).text : "no rule of its own";
    int32_t dying = 0;
    for (const PatternCell& cell : pattern) dying += cell.state > 1;
    const char* const others = pattern.rule.notation == RuleNotation::file ? " in other states" : " dying";
    const std::string dyingCells = dying > 0 ? ", " + std::to_string(dying) + others : "";
    const bool grown = fit.size.columns != colony.columns || fit.size.rows != colony.rows;
    const std::string grid =
        grown ? ", in a colony grown to " + std::to_string(fit.size.columns) + " x " + std::to_string(fit.size.rows)
              : "";
    std::printf("%s: ok: %s%d x %d cells, %d living%s, %s%s\n", path.c_str(), name.c_str(), int(pattern.width),
                int(pattern.height), int(pattern.cellCount() - dying), dyingCells.c_str(), rule.c_str(), grid.c_str());
    return true;
}

// A line for each pattern in the file (an archive may hold several).
bool checkFile(const std::string& path, const Options& options, RuleLibrary& rules) {
    PatternFileContents contents;
    std::string message;
    if (!readPatterns(path, options, rules, contents, message)) {
        std::printf("%s: %s\n", path.c_str(), message.c_str());
        return false;
    }
    bool allUsable = true;
    for (const FilePattern& file : contents.patterns) {
        if (!file.read.ok) std::printf("%s: %s\n", file.name.c_str(), file.read.message);
        allUsable &= file.read.ok && checkPattern(file.name, file.pattern, options);
    }
    return allUsable;
}

int check(const Options& options, RuleLibrary& rules) {
    bool allUsable = true;
    for (const std::string& path : options.checkPaths) {
        if (!isFolder(path)) {
            allUsable &= checkFile(path, options, rules);
            continue;
        }
        const std::vector<std::string> files = patternFilesIn(path);
        if (files.empty()) {
            std::printf("%s: no pattern files (.rle, .mcl, .mc, .lif, .life, .cells, .gz of those, .zip)\n",
                        path.c_str());
            allUsable = false;
        }
        for (const std::string& file : files) allUsable &= checkFile(file, options, rules);
    }
    return allUsable ? 0 : 1;
}

int list() {
    for (const GalleryPattern& entry : galleryPatterns) {
        Pattern pattern;
        readPattern(PatternFormat::rle, entry.rle, std::strlen(entry.rle), pattern);
        std::printf("%-32s %-11s %4d x %-3d %s\n", entry.name, entry.kind, int(pattern.width), int(pattern.height),
                    pattern.ruleName[0] != '\0' ? pattern.ruleName : ruleText(pattern.rule).text);
    }
    return 0;
}

// False (with the reason on the standard error) when the rule cannot run on the colony.
bool fitsColony(const LifeRule& rule, const Options& options) {
    const ColonyFit fit = ruleFitsColony(rule, options.columns, options.rows);
    if (!fit.ok) std::fprintf(stderr, "vivarell-life: %s\n", fit.message);
    return fit.ok;
}

// Places the chosen start, a pattern alone without copies; the colony has no
// sower, so its reseeding sows soups. The exit code when the start cannot be
// used (with a message on the standard error), else 0.
int sow(Colony& colony, const ColonyWiring& wiring, const Options& options, RuleLibrary& rules, std::string& origin) {
    if (options.seed == Seed::soup) {
        colony.sowSoup();
        origin = "soup " + std::to_string(options.soupSeed);
        return 0;
    }
    Pattern pattern;
    std::string message;
    if (options.seed == Seed::gallery) {
        PatternRead read = readGalleryPattern(galleryPatternIndex(options.pattern.c_str()), pattern);
        if (!read.ok)
            message = "is not in the gallery (see --list)";
        else if (!(read = findPatternRule(pattern, rules, {})).ok)
            message = read.message;
    } else {
        loadPattern(options.pattern, options, rules, pattern, message);
    }
    if (!message.empty()) {
        std::fprintf(stderr, "vivarell-life: %s: %s\n", options.pattern.c_str(), message.c_str());
        return 1;
    }
    wiring.prepareSowing(colony, &pattern);
    if (options.sizeGiven && !fitsColony(colony.rule(), options)) return 1;
    const PatternPlacement placement = options.sizeGiven ? placePattern(colony.grid(), pattern, colony.rule().states)
                                                         : placePatternOnField(colony.field(), pattern, colony.rule());
    if (!placement.ok) {
        std::fprintf(stderr, "vivarell-life: %s: %s\n", options.pattern.c_str(), placement.message);
        return colony.field().failure()[0] != '\0' ? outgrownExit : 1;
    }
    origin = std::string("pattern ") + (pattern.name[0] != '\0' ? pattern.name : options.pattern.c_str());
    return 0;
}

// Where the colony ran, for the output's comment.
std::string placeOf(const Colony& colony, const Options& options) {
    if (colony.field().isTorus())
        return "a " + std::to_string(options.columns) + " x " + std::to_string(options.rows) + " torus";
    if (!colony.field().shape().bounded()) return "the plane";
    return std::string("the grid ") + gridShapeText(colony.field().shape()).text;
}

// With --objects, the census watches the run's last generations, and
// separates them after the last.
void observeForCensus(ObjectCensus& census, const Colony& colony, const Options& options, int64_t generation) {
    if (!options.objects || options.generations - generation >= ObjectCensus::historyLength) return;
    const bool separated = census.observe(colony);
    if (generation == options.generations && !separated) census.separate();
}

void printCensus(const ObjectCensus& census, const std::string& comment) {
    const CensusTally& tally = census.tally();
    std::printf("# the objects of the last generation: %s\n", comment.c_str());
    for (const CensusLine& line : tally.lines)
        std::printf("%7d  %-24s  %s\n", int(line.count), line.code.c_str(), line.description.c_str());
    if (tally.unseparatedGroups > 0)
        std::printf("%7d  %-24s  groups that are no object, %lld cells in all\n", int(tally.unseparatedGroups),
                    "unseparated", static_cast<long long>(tally.unseparatedCells));
}

int run(const Options& options, RuleLibrary& rules) {
    if (options.sizeGiven && !fitsColony(options.rule, options)) return 1;
    SeededRandom random(options.soupSeed);
    Colony colony(random);
    ObjectCensus census;
    colony.field().setPositionLimit(options.cellLimit);
    if (!colony.allocate(options.columns, options.rows)) {
        std::fprintf(stderr, "vivarell-life: not enough memory for the colony\n");
        return 1;
    }
    ColonyWiring wiring;
    // A pattern on a torus bursts as soups do, unless told not to; elsewhere, only when told to.
    wiring.choose(
        {{options.rule, options.ruleGiven}, options.bursting, nullptr, options.sizeGiven || options.burstGiven});
    wiring.wire(colony);
    std::string origin;
    if (const int sowing = sow(colony, wiring, options, rules, origin); sowing != 0) return sowing;
    // The output reads states alone (the census reads the arrays); whether
    // cells burst, the sowing has settled for the run (a reseeding sows alike).
    colony.setKeepsAges(colony.bursting() || options.objects);
    // Only the reseeding's stall watch reads the fingerprint.
    colony.setKeepsFingerprint(options.reseeding);
    for (int64_t generation = 0; generation < options.generations; ++generation) {
        observeForCensus(census, colony, options, generation);
        if (options.reseeding) {
            colony.computeGeneration();
        } else if (!colony.step()) {
            std::fprintf(stderr, "vivarell-life: generation %lld: %s\n", static_cast<long long>(generation + 1),
                         colony.field().failure());
            return outgrownExit;
        }
    }
    observeForCensus(census, colony, options, options.generations);
    const std::string comment =
        origin + ", " + std::to_string(options.generations) + " generations on " + placeOf(colony, options);
    if (options.objects) printCensus(census, comment);
    if (options.objects && options.output.empty()) return 0;
    FILE* out = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "vivarell-life: %s: %s\n", options.output.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string rle = rleText(colony.field(), colony.rule(), "vivarell-life", comment);
    std::fwrite(rle.data(), 1, rle.size(), out);
    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (out != stdout) std::fclose(out);
    if (!written) std::fprintf(stderr, "vivarell-life: the colony could not be written\n");
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A window onto the plane is given back and obtained anew as it grows:
    // fixed, the threshold keeps those arrays mapped afresh, zero and
    // untouched, where glibc would otherwise raise it on the first release
    // and hand back heap memory that calloc has to clear.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    Options options;
    if (!parseArguments(argc, argv, options)) return 2;
    if (options.help) {
        std::printf("%s\n%s", usage, help);
        return 0;
    }
    if (options.list) return list();
    // Outlives every rule that refers to its rule files.
    const RuleFolders folders;
    RuleLibrary rules(folders);
    if (options.check) return check(options, rules);
    if (!chooseRule(options, rules)) return 2;
    return run(options, rules);
}
