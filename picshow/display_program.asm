; PICSHOW's display program: finds the adapter, sets a mode that can show
; the picture of this image, paints it, waits for a key, puts text mode
; back and exits. The picture builder places it at CodeStart; the header,
; palette, messages, working storage and CRTC tables lie before it in the
; same segment, the picture data after it.
;
; Registers: CS = DS = the image's segment, except inside DrawPlaneLine,
; where DS is the segment of the read position and the working storage is
; reached through CS. The painter keeps ES:DI at the start of the screen
; line, AX:SI the read position, DX the bytes of a plane line that reach
; the screen (ClipBytes, never negative) and BP the image bytes left from
; AX:0000h. Subroutines that answer present/accepted do so with CF clear,
; absent/refused with CF set. The direction flag stays clear.

cpu 8086
bits 16
%include "image_layout.inc"

; StoreModeValues copies a mode record's first three words, in order, to
; the three screen values.
%if ModeLines != 0 || ModeBytes != 2 || ModeSegment != 4 || ScreenBytesPerLine != ScreenLines + 2 || VideoSegment != ScreenLines + 4
%error "the mode record and the screen values differ in order"
%endif
; LoadDacPalette counts the entries round AH once.
%if PaletteEntries != 256
%error "the palette is not 256 entries"
%endif
; The text mode restore loads AH 00h with the mode in one MOV AX.
%if MonoTextMode > 0FFh || ColourTextMode > 0FFh
%error "a BIOS mode does not fit AL"
%endif

org CodeStart

Start:
        cld
        push    cs
        pop     ds
        ; DataStart: the stored base, rounded up by what the end of the
        ; code area lies past a paragraph boundary.
        mov     word [DataOffset], DataOffsetBase
        mov     ax, CodeEnd
        and     ax, Paragraph - 1
        jz      .aligned
        neg     ax
        add     ax, Paragraph
        add     [DataOffset], ax
.aligned:
        call    DetectAdapter
        cmp     ax, NoAdapter
        jne     .found
        mov     dx, NoCardMessage
        mov     al, NoCardExitCode
        jmp     short .refuse
.found:
        mov     [AdapterKind], ax
        call    SetUpMode
        jnc     .accepted
        mov     dx, WrongCardMessage
        mov     al, WrongCardExitCode
.refuse:
        push    ax
        mov     ah, 09h                 ; DOS: write the "$"-terminated message
        int     21h
        pop     ax
        mov     ah, 4Ch
        int     21h
.accepted:
        call    PaintPicture
        xor     ah, ah                  ; BIOS: wait for a key and take it
        int     16h
        call    RestoreTextMode
        mov     ax, 4C00h
        int     21h

; ---------------------------------------------------------------------
; DetectAdapter: AX := the adapter kind, NoAdapter for none.
DetectAdapter:
        mov     ax, VideoRomSegment
        mov     es, ax
        cmp     word [es:0], OptionRomSignature
        jne     .no_rom
        push    ds
        pop     es
        mov     di, StateBuffer
        mov     ax, 1B00h               ; BIOS: state information
        xor     bx, bx
        int     10h
        cmp     al, 1Bh
        jne     .no_state
        les     di, [StateBuffer]       ; the static functionality table
        mov     ah, 0Fh
        int     10h
        cmp     al, MonoTextMode
        jne     .mode_table
        test    byte [es:di+MonoTextMarkByte], MonoTextMarkBit
        jnz     .hercules
.mode_table:
        ; Kind 9 needs both of its set-up modes, 12h and 13h; an MCGA has
        ; 13h alone. An adapter with the 350-line modes 0Fh and 10h is an
        ; EGA; anything else is taken for a CGA.
        mov     al, [es:di+VgaMarksByte]
        and     al, VgaMarksBit
        cmp     al, VgaMarksBit
        je      .vga
        test    byte [es:di+EgaColourMarkByte], EgaColourMarkBit
        jz      .cga
        test    byte [es:di+EgaMonoMarkByte], EgaMonoMarkBit
        jz      .cga
        mov     ax, KindEga
        ret
.vga:
        mov     ax, KindVga
        ret
.no_state:                              ; a video ROM without the state service
        mov     ah, 0Fh
        int     10h
        cmp     al, MonoTextMode
        je      .hercules
        mov     ax, KindEga
        ret
.no_rom:
        mov     ax, MonoSegment
        call    MemoryPresent
        jnc     .hercules
        mov     ax, ColourSegment
        call    MemoryPresent
        jc      .none
.cga:
        mov     ax, KindCga
        ret
.hercules:
        call    HerculesPresent
        jc      .none
        mov     ax, KindHercules
        ret
.none:
        mov     ax, NoAdapter
        ret

; HerculesPresent: CF clear when status bit 7 is seen set before the BIOS
; tick count moves on (at most one tick, about 55 ms).
HerculesPresent:
        xor     ah, ah                  ; BIOS: tick count in CX:DX
        int     1Ah
        mov     [SavedTicksLow], dx
        mov     [SavedTicksHigh], cx
        mov     dx, MonoStatusPort
        in      al, dx
        test    al, RetraceBit
        jnz     .present
        xor     ah, ah
        int     1Ah
        cmp     dx, [SavedTicksLow]
        jne     .absent
        cmp     cx, [SavedTicksHigh]
        je      HerculesPresent
.absent:
        stc
        ret
.present:
        clc
        ret

; MemoryPresent: AX = segment. CF clear when 16 words of alternating
; patterns at AX:0000h read back; they are not restored.
MemoryPresent:
        mov     es, ax
        xor     di, di
        mov     ax, 55AAh
        mov     cx, 16
.word:
        mov     [es:di], ax
        cmp     [es:di], ax
        jne     .absent
        not     ax
        inc     di
        inc     di
        loop    .word
        clc
        ret
.absent:
        stc
        ret

; ---------------------------------------------------------------------
; The display modes (CgaMode, EgaMode, VgaPlanarMode, VgaByteMode and
; HerculesMode, which has no BIOS mode): lines, bytes a line (of one
; plane), video segment, then the bank interleave as a shift and a mask,
; and the BIOS mode, at the Mode... offsets.
        DisplayModeTable

; SetUpMode: CF clear with the mode set, the line table filled and the
; colours loaded; CF set, the screen untouched, when AdapterKind cannot
; show a picture of Planes (compared signed).
SetUpMode:
        mov     ax, [AdapterKind]
        mov     cx, [Planes]
        cmp     ax, KindCga
        jne     .not_cga
        cmp     cx, 1
        jne     .refuse
        mov     si, CgaMode
        call    EnterMode
        clc
        ret
.not_cga:
        cmp     ax, KindEga
        jne     .not_ega
        cmp     cx, 4
        jg      .refuse
        mov     si, EgaMode
        jmp     short .planar
.not_ega:
        cmp     ax, KindVga
        jne     .not_vga
        cmp     cx, 4
        jle     .vga_planar
        mov     si, VgaByteMode
        call    EnterMode
        call    LoadDacPalette
        clc
        ret
.vga_planar:
        mov     si, VgaPlanarMode
.planar:
        call    EnterMode
        cmp     word [Planes], 1        ; one plane keeps the BIOS colours
        je      .accepted
        call    LoadEgaPalette
.accepted:
        clc
        ret
.not_vga:
        cmp     ax, KindHercules
        jne     .refuse
        cmp     cx, 1
        jne     .refuse
        mov     dx, HerculesConfigPort
        mov     al, AllowGraphics       ; graphics allowed, page 1 not
        out     dx, al
        mov     al, HerculesGraphicsControl ; graphics, video off
        mov     si, HerculesGraphicsTable
        xor     bx, bx
        mov     cx, HerculesPageWords   ; the whole first page
        call    ProgramHercules
        mov     si, HerculesMode
        call    FillLineOffsets
        call    StoreModeValues
        clc
        ret
.refuse:
        stc
        ret

; EnterMode: SI = mode record. Line table, BIOS mode, screen values.
EnterMode:
        call    FillLineOffsets
        mov     al, [si+ModeBios]
        xor     ah, ah                  ; BIOS: set mode
        int     10h
        ; falls through

; StoreModeValues: SI = mode record. ScreenLines, ScreenBytesPerLine and
; VideoSegment lie in that order, as in the record.
StoreModeValues:
        push    si
        push    ds
        pop     es
        mov     di, ScreenLines
        mov     cx, 3
        rep     movsw
        pop     si
        ret

; FillLineOffsets: SI = mode record. Line y lies in bank y AND mask, at
; bytes * (y >> shift) within it.
FillLineOffsets:
        xor     bx, bx
        mov     di, LineOffsets
.line:
        mov     ax, bx
        mov     cl, [si+ModeBankShift]
        shr     ax, cl
        mul     word [si+ModeBytes]
        mov     dx, bx
        and     dx, [si+ModeBankMask]
        mov     cl, BankShift           ; banks lie 2000h apart
        shl     dx, cl
        add     ax, dx
        mov     [di], ax
        inc     di
        inc     di
        inc     bx
        cmp     bx, [si+ModeLines]
        jb      .line
        ret

; ProgramHercules: AL = mode control value (video enable clear), SI = CRTC
; table, BX = fill word, CX = words to fill at B000h:0000h. Interrupts
; stay off until the video is switched on at the end of a retrace; a card
; whose status bit never moves only makes each wait run out.
ProgramHercules:
        mov     dx, ModeControlPort
        out     dx, al
        push    ax
        cli
        xor     ah, ah
.register:
        mov     dx, CrtcIndexPort
        mov     al, ah
        out     dx, al
        mov     dx, CrtcDataPort
        lodsb
        out     dx, al
        inc     ah
        cmp     ah, CrtcTableBytes
        jb      .register
        mov     ax, MonoSegment
        mov     es, ax
        xor     di, di
        mov     ax, bx
        rep     stosw
        mov     dx, MonoStatusPort
        mov     cx, RetracePolls
.until_set:
        in      al, dx
        test    al, RetraceBit
        loopz   .until_set
        mov     cx, RetracePolls
.until_clear:
        in      al, dx
        test    al, RetraceBit
        loopnz  .until_clear
        pop     ax
        or      al, VideoEnable
        mov     dx, ModeControlPort
        out     dx, al
        sti
        ret

; LoadEgaPalette: palette entries 0-15 into the sixteen palette registers
; as rgbRGB. A component of 00h-33h is off, 34h-77h one third (the low
; bit), 78h-BBh two thirds (the high bit), BCh-FFh both.
LoadEgaPalette:
        mov     si, Palette
        xor     bl, bl                  ; register
.entry:
        xor     bh, bh                  ; its colour
        mov     ch, 04h                 ; red's two-thirds bit; its third is 8 times it
.gun:
        lodsb
        cmp     al, 33h
        jbe     .next_gun
        mov     ah, ch
        mov     cl, 3
        shl     ah, cl
        cmp     al, 77h
        jbe     .add
        cmp     al, 0BBh
        ja      .full
        mov     ah, ch
        jmp     short .add
.full:
        or      ah, ch
.add:
        or      bh, ah
.next_gun:
        shr     ch, 1
        jnz     .gun
        mov     ax, 1000h               ; BIOS: set palette register BL to BH
        int     10h
        inc     bl
        cmp     bl, 16
        jb      .entry
        ret

; LoadDacPalette: all 256 entries into the VGA colour registers, 8-bit
; components cut to the DAC's 6 bits, the index written for every entry.
LoadDacPalette:
        mov     dx, DacPixelMaskPort
        mov     al, 0FFh
        out     dx, al
        mov     si, Palette
        xor     ah, ah                  ; index
.entry:
        mov     dx, DacWriteIndexPort
        mov     al, ah
        out     dx, al
        mov     dx, DacDataPort
        mov     cx, 3
.component:
        lodsb
        shr     al, 1
        shr     al, 1
        out     dx, al
        loop    .component
        inc     ah
        jnz     .entry
        ret

; RestoreTextMode: the Hercules card's own text mode and BIOS mode 07h,
; or 80x25 colour text.
RestoreTextMode:
        cmp     word [AdapterKind], KindHercules
        jne     .colour
        mov     dx, HerculesConfigPort
        mov     al, ForbidGraphics      ; graphics no longer allowed
        out     dx, al
        mov     al, HerculesTextControl ; text, blinking allowed, video off
        mov     si, HerculesTextTable
        mov     bx, BlankCell
        mov     cx, TextPageWords
        call    ProgramHercules
        mov     ax, MonoTextMode        ; BIOS: set mode (AH 00h)
        int     10h
        ret
.colour:
        mov     ax, ColourTextMode      ; BIOS: set mode (AH 00h)
        int     10h
        ret

; ---------------------------------------------------------------------
; PaintPicture: the lesser of Height and ScreenLines lines, each from
; SourcePtr, plane by plane for planar pictures. Painting stops where the
; data runs out: nothing is read beyond ImageLength.
PaintPicture:
        push    word [Height]           ; lines still to paint; 0 counts 65,536
        mov     [SourceSegment], cs
        mov     ax, [DataOffset]
        mov     [SourceOffset], ax
        mov     word [LineIndex], 0
        mov     ax, [BytesPerLine]
        mov     [PlaneBytes], ax
        mov     [SourceBytes], ax
        call    SetClip
        call    IsPlanar
        jne     .line
        mov     ax, [Width]
        add     ax, 7
        mov     cl, 3
        shr     ax, cl
        mov     [PlaneBytes], ax
        push    ax
        mul     word [Planes]           ; the low word is the same signed
        mov     [SourceBytes], ax
        pop     ax
        call    SetClip
.line:
        mov     bx, [LineIndex]
        cmp     bx, [ScreenLines]
        jge     .done
        shl     bx, 1
        mov     di, [LineOffsets+bx]
        mov     es, [VideoSegment]
        cmp     word [Encoding], RunLengthEncoding
        jne     .counted
        mov     word [SourceBytes], 0
.counted:
        mov     dx, [ClipBytes]
        or      dx, dx
        jns     .clipped
        xor     dx, dx
.clipped:
        ; Read from SourcePtr normalised, so a line's offsets never wrap.
        mov     ax, [SourceSegment]
        mov     si, [SourceOffset]
        call    Normalise
        call    ImageRoom
        call    IsPlanar
        je      .planes
        call    DrawPlaneLine
        jc      .done
        jmp     short .advance
.planes:
        mov     bl, 01h
.plane:
        cmp     bl, 04h                 ; plane 2 only for 3 and 4 planes
        jne     .not_plane_2
        cmp     word [Planes], 2
        je      .next_plane
.not_plane_2:
        cmp     bl, 08h                 ; plane 3 not for 2 or 3 planes
        jne     .draw
        cmp     word [Planes], 2
        je      .next_plane
        cmp     word [Planes], 3
        je      .next_plane
.draw:
        call    SetMapMask
        call    DrawPlaneLine
        jc      .ran_out
.next_plane:
        shl     bl, 1
        cmp     bl, 10h
        jb      .plane
        mov     bl, AllPlanes
        call    SetMapMask
.advance:
        mov     ax, [SourceSegment]
        mov     si, [SourceOffset]
        call    Normalise
        add     si, [SourceBytes]
        mov     [SourceSegment], ax
        mov     [SourceOffset], si
        inc     word [LineIndex]
        pop     cx
        dec     cx
        push    cx
        jnz     .line
        jmp     short .done
.ran_out:
        mov     bl, AllPlanes
        call    SetMapMask
.done:
        pop     cx
        ret

; SetClip: ClipBytes := AX, or ScreenBytesPerLine if that is smaller (signed).
SetClip:
        cmp     ax, [ScreenBytesPerLine]
        jle     .keep
        mov     ax, [ScreenBytesPerLine]
.keep:
        mov     [ClipBytes], ax
        ret

; IsPlanar: ZF set for a planar picture, Planes neither 1 nor above 4.
IsPlanar:
        push    ax
        mov     ax, [Planes]
        cmp     ax, 1
        je      .not
        cmp     ax, 4
        jg      .not
        cmp     ax, ax
        pop     ax
        ret
.not:
        cmp     ax, 0                   ; 1 or above 4: not zero
        pop     ax
        ret

; Normalise: AX:SI := the same byte with SI below 16.
Normalise:
        push    cx
        push    si
        mov     cl, 4
        shr     si, cl
        add     ax, si
        pop     si
        and     si, 0Fh
        pop     cx
        ret

; ImageRoom: BP := bytes of the image from AX:0000h on, at most FFFFh,
; 0 when AX lies outside the image.
ImageRoom:
        push    ax
        push    cx
        push    dx
        mov     dx, cs
        sub     ax, dx
        jb      .none
        mov     dx, ax
        mov     cl, 4
        shl     ax, cl
        mov     cl, 12
        shr     dx, cl                  ; DX:AX = bytes from CS:0000h
        mov     bp, [ImageLength]
        mov     cx, [ImageLength+2]
        sub     bp, ax
        sbb     cx, dx
        jb      .none
        jcxz    .done
        mov     bp, 0FFFFh
        jmp     short .done
.none:
        xor     bp, bp
.done:
        pop     dx
        pop     cx
        pop     ax
        ret

; SetMapMask: BL = the planes that the following video writes reach.
SetMapMask:
        push    ax
        push    dx
        mov     dx, SequencerIndexPort
        mov     al, MapMaskIndex
        out     dx, al
        mov     dx, SequencerDataPort
        mov     al, bl
        out     dx, al
        pop     dx
        pop     ax
        ret

; DrawPlaneLine: one plane line from AX:SI to ES:DI (see the register
; conventions above). Returns AX:SI past the plane line's data; CF set
; when the data ran out first. Run-length data counts what it reads in
; SourceBytes.
DrawPlaneLine:
        push    ds
        push    bx
        push    cx
        mov     ds, ax
        cmp     word [cs:Encoding], RunLengthEncoding
        je      .coded
        ; Raw: ClipBytes in one block move, then PlaneBytes on from the
        ; start of the plane line.
        mov     bx, si
        mov     cx, bp
        sub     cx, si
        jnb     .room
        xor     cx, cx
.room:
        cmp     cx, dx
        jb      .short
        mov     cx, dx
        push    di
        rep     movsb
        pop     di
        mov     si, bx
        add     si, [cs:PlaneBytes]
        clc
        jmp     short .out
.short:
        push    di
        rep     movsb
        pop     di
        stc
        jmp     short .out
.coded:
        ; Run-length: a byte at a time with the clip test. A run is carried
        ; out for its whole count, so one that passes the end of the plane
        ; line ends it; a run of count 0 writes nothing.
        xor     bx, bx                  ; x
        mov     cx, [cs:PlaneBytes]
        or      cx, cx
        jns     .decode
        xor     cx, cx
.decode:
        cmp     si, bp
        jae     .ran_out
        lodsb
        inc     word [cs:SourceBytes]
        mov     ah, 1
        cmp     al, RunCodeMark         ; both top bits set: a run code
        jb      .put
        mov     ah, al
        and     ah, RunCountMask
        cmp     si, bp
        jae     .ran_out
        lodsb
        inc     word [cs:SourceBytes]
        or      ah, ah
        jz      .code_done
.put:
        cmp     bx, dx
        jae     .clipped
        mov     [es:bx+di], al
.clipped:
        inc     bx
        dec     ah
        jnz     .put
.code_done:
        cmp     bx, cx
        jb      .decode
        clc
        jmp     short .out
.ran_out:
        stc
.out:
        mov     ax, ds
        pop     cx
        pop     bx
        pop     ds
        ret

CodeBytes equ $ - Start
