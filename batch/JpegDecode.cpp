// Decoding a source file into a picture of its full size.
#include "JpegDecode.h"

#include "Files.h"
#include "JpegObjects.h"
#include "JpegSourceChecks.h"

namespace {

constexpr int kPaletteColors = 236;

struct THeaderStep {
    j_decompress_ptr info;
    const std::vector<std::uint8_t>* data;
};

// Points the library at data's own buffer, which it reads in place, so data must stay alive until
// the decode ends; TRUE makes a header without a picture fail.
void ReadHeader(void* context)
{
    auto* step = static_cast<THeaderStep*>(context);
    jpeg_mem_src(step->info, step->data->data(), static_cast<unsigned long>(step->data->size()));
    jpeg_read_header(step->info, TRUE);
}

void StartDecompress(void* context) { jpeg_start_decompress(static_cast<j_decompress_ptr>(context)); }

struct TRowsStep {
    j_decompress_ptr info;
    TBitmap* picture;
};

void ReadRows(void* context)
{
    // Each row is decoded straight into the picture's row of the same number; SetSize has already
    // fitted the picture to the output size.
    auto* step = static_cast<TRowsStep*>(context);
    j_decompress_ptr info = step->info;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = step->picture->ScanLine(static_cast<std::int32_t>(info->output_scanline));
        if (jpeg_read_scanlines(info, &row, 1) == 0)
            break;  // only a suspending source gives no row, and memory never suspends
    }
}

void FinishDecompress(void* context) { jpeg_finish_decompress(static_cast<j_decompress_ptr>(context)); }

// A gray source is quantised whatever the mode, so it always comes out as 8 bits with a palette.
bool QuantizeFor(const jpeg_decompress_struct& info, bool paletteMode)
{
    return paletteMode || IsGray(info);
}

void SetDecompressionParameters(jpeg_decompress_struct& info, bool paletteMode)
{
    SetSharedDecodeParameters(info);
    if (QuantizeFor(info, paletteMode)) {
        // Pixels become indices; the colour map keeps the library's red, green, blue order.
        info.quantize_colors = TRUE;
        // The count the quantiser aims at; CopyColorMap takes actual_number_of_colors, which may
        // be fewer.
        info.desired_number_of_colors = kPaletteColors;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    } else {
        info.quantize_colors = FALSE;
        info.out_color_space = JCS_EXT_BGR;  // the order in which the picture stores samples
    }
}

void CopyColorMap(const jpeg_decompress_struct& info, TBitmap& picture)
{
    if (!info.quantize_colors || info.colormap == nullptr)
        return;
    // A gray colour map has a single row, so red, green and blue all come from row 0.
    const bool gray = info.out_color_components == 1;
    std::vector<TPaletteEntry>& palette = picture.Palette();
    palette.resize(static_cast<std::size_t>(info.actual_number_of_colors));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i].red = info.colormap[0][i];
        palette[i].green = info.colormap[gray ? 0 : 1][i];
        palette[i].blue = info.colormap[gray ? 0 : 2][i];
    }
}

}  // namespace

TBitmap DecodeSourcePicture(const std::vector<std::uint8_t>& data, const std::string& path,
                            bool paletteMode)
{
    TJpegDecompressor decompressor;
    jpeg_decompress_struct& info = *decompressor.get();
    THeaderStep header{&info, &data};
    decompressor.Run(ReadHeader, &header);
    RefuseUnsupportedSource(info, path);
    // Widened before multiplying: 65535 by 65535 is about 4.29e9 pixels, which would pass the
    // 32-bit range.
    decompressor.LimitWork(path, static_cast<std::int64_t>(info.image_width) * info.image_height);
    // Only the bytes the header read left unread are passed on, the later scans' part of the file.
    if (jpeg_has_multiple_scans(&info))
        decompressor.ChargeLaterScans(LaterScansWork(info, info.src->next_input_byte, info.src->bytes_in_buffer));
    SetDecompressionParameters(info, paletteMode);

    // The output width and height are set only by the start, so the picture is sized after it.
    decompressor.Run(StartDecompress, &info);
    TBitmap picture;
    picture.SetSize(static_cast<std::int32_t>(info.output_width),
                    static_cast<std::int32_t>(info.output_height),
                    info.quantize_colors ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
    CopyColorMap(info, picture);
    TRowsStep rows{&info, &picture};
    decompressor.Run(ReadRows, &rows);
    decompressor.Run(FinishDecompress, &info);
    return picture;
}

TBitmap LoadSourcePicture(const std::string& path, bool paletteMode)
{
    // The whole file is held in memory for the length of the decode.
    return DecodeSourcePicture(ReadWholeFile(path), path, paletteMode);
}
