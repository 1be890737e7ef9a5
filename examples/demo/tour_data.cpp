/*
 * Joins two blobs into one, takes the result apart and passes it through hexadecimal text, then
 * copies structs into and out of a table of fixed-size rows. The layout object describes the
 * fields and the attached table holds the rows. Blobs with memory of their own are deleted by hand
 * at the end.
 */
#include "tours.h"

#include <ymbase/data/blob.h>
#include <ymbase/data/row_buffer.h>

#include <cstdio>
#include <cstring>
#include <string>

// A blob nested in another, its hexadecimal text, and a row buffer laid out
// by named fields.
void tour_data(const std::filesystem::path&)
{
    using namespace YM;
    std::printf("\n== binary data\n");

    HVBlob header(std::string("v1"));            // "v1" and its zero byte
    HVBlob payload("0A0B0C0D");                  // from hexadecimal text
    // The joined blob is a 4-byte prefix, the inner bytes and the outer bytes: 4 + 3 + 4 = 11
    // bytes.
    HVBlob nested = header * payload;            // header inside, payload outside
    std::printf("nested blob, %u bytes: %s\n", nested.size, nested.ToCString().c_str());
    // Both parts point into the bytes of nested, so they are read before nested.Delete() and are
    // not deleted themselves.
    const HVBlob inner = nested.GetInnerBlob();
    const HVBlob outer = nested.GetOuterBlob();
    std::printf("inner: \"%s\" (%u bytes), outer: %s\n", inner.ToString().c_str(), inner.size,
                outer.ToCString().c_str());
    HVBlob back;
    std::printf("hex text parses back: %s\n",
                back.StringToBinary(nested.ToCString().c_str()) && back.IsSameData(nested) ? "yes" : "no");
    std::printf("bad hex text \"0G\" parses: %s\n", HVBlob("0G").IsValid() ? "yes" : "no");

    BufferEx layout;
    layout.SetFieldCount(3);
    // The sizes 4 + 2 + 2 give rows of 8 bytes, the same as Row below, which has no padding.
    layout.SetFieldDefinition(0, 4, "uint32", "id");
    layout.SetFieldDefinition(1, 2, "uint16", "width");
    layout.SetFieldDefinition(2, 2, "uint16", "height");
    BufferBase table;
    layout.AttachData(&table);
    layout.Allocate(0);
    struct Row {
        uint32_t id;
        uint16_t w, h;
    };
    // Rows are copied as raw bytes, so the members of Row must keep the order and sizes of the
    // field definitions.
    for (const Row r : {Row{7, 640, 480}, Row{8, 1920, 1080}, Row{9, 800, 600}})
        std::memcpy(table.AddNewRow(), &r, sizeof r);
    const int w = layout.FindField("width");
    std::printf("row buffer: %u rows of %u bytes, field \"width\" is #%d\n", table.GetCount(),
                table.GetRowSize(), w);
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        Row r;
        std::memcpy(&r, table.GetRow(i), sizeof r);
        std::printf("  id %u: %u x %u\n", r.id, r.w, r.h);
    }

    back.Delete();
    nested.Delete();
    payload.Delete();
    header.Delete();
}
