#include "run.h"

#include "icon.h"
#include "options.h"
#include "painter.h"
#include "png_io.h"

namespace painter {
namespace {

// The picture the options ask for: the plate, or the icon cut from a painted or a read plate.
// On failure returns false with a one-line reason in `error`.
bool make_picture(const Options& o, Picture& pic, std::string& error) {
  if (o.from.empty()) {
    pic = paint(o.width, o.height, o.seed, o.stage);
  } else {
    pic = read_png(o.from, error);
    if (!error.empty()) {
      error = "painter: " + error;
      return false;
    }
  }
  if (o.icon != 0) pic = cut_icon(pic, o.icon);
  return true;
}

}  // namespace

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
  Picture pic;
  std::string error;
  if (!make_picture(o, pic, error)) {
    err << error << '\n';
    return 1;
  }
  const std::string failure = write_png(o.output, pic);
  if (!failure.empty()) {
    err << failure << '\n';
    return 1;
  }
  return 0;
}

}  // namespace painter
