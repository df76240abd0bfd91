// korvalune-image: converts the picture on standard input.
//
//     korvalune-image jpeg|png MAX_WIDTH
//
// It prints '+' and the new picture, or '-' and the reason why there is none.

#include <cstdlib>

#include "base/filter_program.h"
#include "reports/pipeline/image_tool/conversion.h"
#include "reports/pipeline/images.h"

int main(int argc, char** argv) {
    using namespace korvalune;
    limit_this_process(image_time_limit);
    if (argc != 3 || !start_conversion(argv[0])) return EXIT_FAILURE;

    const auto convert = std::string_view(argv[1]) == "png" ? convert_to_png : convert_to_jpeg;
    const Result<std::string> picture = convert(read_standard_input(), std::atoi(argv[2]));
    return print_answer(picture ? '+' + *picture : '-' + picture.error());
}
