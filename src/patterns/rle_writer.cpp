#include "patterns/rle_writer.h"

#include <cstdio>

namespace {

// Runs cut into lines of at most 70 characters, as RLE files have them.
class RleLines {
public:
    explicit RleLines(std::string& out) : out_(out) {}
    void run(int32_t count, char tag) {
        char token[16];
        const int length = count > 1 ? std::snprintf(token, sizeof token, "%d%c", int(count), tag)
                                     : std::snprintf(token, sizeof token, "%c", tag);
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
    int32_t rowEnds = 0;
    for (int32_t y = grid.rows() - 1; y >= 0; --y) {
        const int32_t* row = grid.ages() + y * grid.columns();
        int32_t dead = 0;
        for (int32_t x = 0; x < grid.columns();) {
            const bool alive = row[x] > 0;
            int32_t end = x + 1;
            while (end < grid.columns() && (row[end] > 0) == alive) ++end;
            if (!alive) {
                dead = end - x;
            } else {
                if (rowEnds > 0) lines.run(rowEnds, '$');
                if (dead > 0) lines.run(dead, 'b');
                lines.run(end - x, 'o');
                rowEnds = dead = 0;
            }
            x = end;
        }
        ++rowEnds;
    }
    lines.run(1, '!');
    out += '\n';
    return out;
}
