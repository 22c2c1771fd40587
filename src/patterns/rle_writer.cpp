#include "patterns/rle_writer.h"

#include <cstdio>

namespace {

// Runs cut into lines of at most 70 characters, as RLE files have them.
class RleLines {
public:
    explicit RleLines(std::string& out) : out_(out) {}
    void run(int32_t count, const char* tag) {
        char token[16];
        const int length = count > 1 ? std::snprintf(token, sizeof token, "%d%s", int(count), tag)
                                     : std::snprintf(token, sizeof token, "%s", tag);
        if (lineLength_ + length > 70) {
            out_ += '\n';
            lineLength_ = 0;
        }
        out_ += token;
        lineLength_ += length;
    }

private:
    std::string& out_;
    int lineLength_ = 0;
};

// The letters of a cell's state: b and o with two states; with more, . for
// dead, A to X for 1 to 24, and beyond a prefix p to y for each 24 more.
struct StateTag {
    char text[3];
};
StateTag stateTag(int32_t state, bool multiState) {
    if (!multiState) return {{state == 0 ? 'b' : 'o', '\0'}};
    if (state == 0) return {{'.', '\0'}};
    if (state <= 24) return {{char('A' + state - 1), '\0'}};
    return {{char('p' + (state - 25) / 24), char('A' + (state - 25) % 24), '\0'}};
}

}  // namespace

std::string rleText(const LifeGrid& grid, const LifeRule& rule, const std::string& name, const std::string& comment) {
    const int columns = int(grid.columns()), rows = int(grid.rows());
    char header[160];
    std::snprintf(header, sizeof header, "#CXRLE Pos=%d,%d\n", -columns / 2, -rows / 2);
    std::string out = header;
    out += "#N " + name + "\n#C " + comment + "\n";
    std::snprintf(header, sizeof header, "x = %d, y = %d, rule = %s\n", columns, rows, ruleText(rule).text);
    out += header;
    RleLines lines(out);
    const bool multiState = rule.states > 2;
    int32_t rowEnds = 0;
    for (int32_t y = grid.rows() - 1; y >= 0; --y) {
        const int32_t* row = grid.ages() + y * grid.columns();
        const auto stateAt = [&](int32_t x) { return multiState ? LifeGrid::stateOfAge(row[x]) : int32_t(row[x] > 0); };
        int32_t dead = 0;
        for (int32_t x = 0; x < grid.columns();) {
            const int32_t state = stateAt(x);
            int32_t end = x + 1;
            while (end < grid.columns() && stateAt(end) == state) ++end;
            if (state == 0) {
                dead = end - x;
            } else {
                if (rowEnds > 0) lines.run(rowEnds, "$");
                if (dead > 0) lines.run(dead, stateTag(0, multiState).text);
                lines.run(end - x, stateTag(state, multiState).text);
                rowEnds = dead = 0;
            }
            x = end;
        }
        ++rowEnds;
    }
    lines.run(1, "!");
    out += '\n';
    return out;
}
