#include "run.h"

#include "options.h"
#include "painter.h"
#include "png_io.h"

namespace painter {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedOptions parsed = parse_options(args);
  if (!parsed.error.empty()) {
    err << parsed.error << '\n';
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    out << usage() << '\n';
    return 0;
  }
  const std::string failure = write_png(o.output, paint(o.width, o.height, o.seed));
  if (!failure.empty()) {
    err << failure << '\n';
    return 1;
  }
  return 0;
}

}  // namespace painter
