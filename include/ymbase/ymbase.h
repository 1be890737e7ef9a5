#pragma once
// Umbrella header: includes every public header of the library.

#include <ymbase/platform/archive.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/drawing.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/file.h>
#include <ymbase/platform/maps.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/ptr_list.h>
#include <ymbase/platform/system.h>
#include <ymbase/platform/timer.h>
#include <ymbase/platform/types.h>
#include <ymbase/platform/unicode.h>
#include <ymbase/platform/xml.h>

#include <ymbase/frame/double_qn.h>
#include <ymbase/frame/index_alg.h>
#include <ymbase/frame/solver.h>
#include <ymbase/frame/state.h>
#include <ymbase/frame/tolerance.h>

#include <ymbase/interval/grid1d.h>
#include <ymbase/interval/map_affine.h>
#include <ymbase/interval/range_multi.h>
#include <ymbase/interval/range_r1.h>
#include <ymbase/interval/range_variants.h>
#include <ymbase/interval/set_r1.h>

#include <ymbase/circle/cyclic_list.h>
#include <ymbase/circle/range_s1.h>
#include <ymbase/circle/s1.h>
#include <ymbase/circle/set_s1.h>
#include <ymbase/circle/zgroup.h>

#include <ymbase/data/bit_array.h>
#include <ymbase/data/blob.h>
#include <ymbase/data/blob_set.h>
#include <ymbase/data/hex.h>
#include <ymbase/data/ptr_map.h>
#include <ymbase/data/row_buffer.h>

#include <ymbase/text/font.h>
#include <ymbase/text/name_compare.h>
#include <ymbase/text/string_utils.h>
#include <ymbase/text/text_qn.h>
#include <ymbase/text/timer.h>

#include <ymbase/object/dictionary.h>
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/objects.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/object/results.h>

#include <ymbase/persist/number_text.h>
#include <ymbase/persist/pc.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/persist/string_xml.h>
