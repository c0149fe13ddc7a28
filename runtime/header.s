; Cartridge header and boot: the first code that runs, and the setup every screen relies on.

	.module header
	.include "hardware.inc"
	.include "memory.inc"

	.globl Boot
	.globl FontGlyphs, FontSymbols, FONT_GLYPH_COUNT, FONT_SYMBOL_COUNT
	.globl LcdOff, KeyboardDraw, MenuShow, ColourStart

	.area HEADER (ABS)

; Of the interrupts only the frame (vertical blank) and the serial ones are enabled (joypad.s
; puts a jump to its handler at 0x40, serial.s its handler at 0x58). Unused
; ROM reads as 0xFF (rst 0x38), so a jump into nowhere ends here, in a loop that touches
; nothing, instead of running wild.
	.org 0x38
Trap:
	jr Trap

	.org 0x100
; The boot ROM hands over here with 4 bytes of room before the logo.
Entry:
	nop
	jp Boot

	.org 0x104
; The logo bitmap the boot ROM compares before it starts the cartridge.
BootLogo:
	.db 0xCE,0xED,0x66,0x66,0xCC,0x0D,0x00,0x0B,0x03,0x73,0x00,0x83,0x00,0x0C,0x00,0x0D
	.db 0x00,0x08,0x11,0x1F,0x88,0x89,0x00,0x0E,0xDC,0xCC,0x6E,0xE6,0xDD,0xDD,0xD9,0x99
	.db 0xBB,0xBB,0x67,0x63,0x6E,0x0E,0xEC,0xCC,0xDD,0xDC,0x99,0x9F,0xBB,0xB9,0x33,0x3E

	.org 0x134
; Title, zero padded to 0x143. Cartridge type, sizes and checksums (0x147..0x14F) stay 0:
; the header fixer sets them for the finished image.
Title:
	.ascii "ZORV"
	; Written out: a gap would be filled with 0xFF by makebin.
	.db 0,0,0,0,0,0,0,0,0,0,0
HeaderFlags:
	.db 0x80                ; runs on every model, in colour on the Game Boy Color and Advance
	.db 0x00,0x00           ; new licensee code
	.db 0x00                ; no Super Game Boy functions
	.db 0x00                ; cartridge type (fixer)
	.db 0x00                ; ROM size (fixer)
	.db 0x00                ; no cartridge RAM
	.db 0x01                ; destination: non-Japanese
	.db 0x00                ; old licensee code
	.db 0x00                ; version
	.db 0x00                ; header checksum (fixer)
	.db 0x00,0x00           ; global checksum (fixer)
HeaderEnd:
	; The flags start at 0x143 and the header ends at 0x150.
	CHECK_EQUAL ^/HeaderFlags - Title/, ^/0x143 - 0x134/, Check_failed_the_title_does_not_end_at_0x143
	CHECK_EQUAL ^/HeaderEnd - HeaderFlags/, ^/0x150 - 0x143/, Check_failed_the_cartridge_header_does_not_end_at_0x150

	.area _CODE

; Boot: finds the model, sets up stack, LCD, palette (on a colour model the double speed, the
; colour palettes and attributes), font and keyboard, then shows the menu. Never returns.
Boot:
	di
	ld sp,#STACK_TOP
	; The boot ROM leaves the model in A (BOOT_A_COLOUR on a colour model) and B (bit 0 on an
	; Advance); D and E keep them through the clearing of HRAM.
	ld d,a
	ld e,b
	xor a
	ldh (rIE),a
	ldh (rIF),a
	; All HRAM state starts at 0: state "booting", no program yet, cursors at the origin, the
	; serial ring empty and idle.
	CHECK_EQUAL STATE_BOOTING, 0, Check_failed_Boot_clears_HRAM_to_STATE_BOOTING_0
	ld hl,#HRAM_VARIABLES_START
	ld c,#HRAM_VARIABLES_END - HRAM_VARIABLES_START
1$:	ld (hl+),a
	dec c
	jr nz,1$
	CHECK_EQUAL MODEL_DMG, 0, Check_failed_Boot_tests_for_MODEL_DMG_as_0
	ld a,d
	cp #BOOT_A_COLOUR
	ld a,#MODEL_DMG
	ld b,#SC_START_INTERNAL
	jr nz,2$
	ld a,#MODEL_CGB
	ld b,#SC_START_INTERNAL | SC_FAST
	bit BOOT_B_ADVANCE_BIT,e
	jr z,2$
	ld a,#MODEL_AGB
2$:	ldh (hModel),a
	ld a,b
	ldh (hSerialStart),a
	call LcdOff
	ld a,#0b11100100        ; colour 0 white .. colour 3 black
	ldh (rBGP),a
	ldh a,(hModel)
	or a
	call nz,ColourStart
	xor a
	ldh (rSCX),a
	ldh (rSCY),a
	ldh (rSC),a
	; The keyboard window, below the console's rows.
	ld a,#CONSOLE_ROWS_ABOVE_KEYBOARD * 8
	ldh (rWY),a
	ld a,#7
	ldh (rWX),a
	; From here on the interrupts are on: the serial one fires only after a transfer that
	; ProgramOutput started, the frame one once a frame while the LCD is on.
	ld a,#IE_VBLANK | IE_SERIAL
	ldh (rIE),a
	ei
	call FontLoad
	call KeyboardDraw
	; The header of the database: the number of programs - 1, high byte first.
	ld a,(DATABASE_BASE)
	ldh (hEntryLastHigh),a
	ld a,(DATABASE_BASE + 1)
	ldh (hEntryLastLow),a
	jp MenuShow

; FontLoad: fills tile data: tiles 0..127 from the font (blank where the font has nothing)
; and tiles 128..255 with the same glyphs inverted, and the caret. The LCD must be off.
; Clobbers AF, BC, DE, HL.
FontLoad:
	ld hl,#vTiles
1$:	xor a
	ld (hl+),a
	ld a,h
	cp #>vTilesInverted
	jr nz,1$
2$:	ld a,#0xFF
	ld (hl+),a
	ld a,h
	cp #>vBgMap
	jr nz,2$
	ld hl,#FontSymbols
	ld de,#vTiles + TILE_NEWLINE_KEY * 16
	ld c,#FONT_SYMBOL_COUNT
	call ExpandGlyphs
	ld hl,#FontGlyphs
	ld de,#vTiles + TILE_FIRST_GLYPH * 16
	ld c,#FONT_GLYPH_COUNT
	call ExpandGlyphs
	; The caret: a block in colour 2 (dark grey), apart from the ink of the glyphs, in the rows
	; and columns a glyph takes.
	ld hl,#vTiles + TILE_CARET * 16
	ld c,#7
3$:	xor a
	ld (hl+),a
	ld a,#0b01111100
	ld (hl+),a
	dec c
	jr nz,3$
	ret

; ExpandGlyphs: turns 1-bit glyphs into 2-bit tiles, each pixel row in both planes, and
; writes the inverted tile 0x800 bytes higher.
; Takes HL = glyphs (8 bytes each), DE = first tile (below vTilesInverted), C = count.
; Clobbers AF, BC, DE, HL.
; Setting one bit of D adds the distance to the inverted tiles, as long as that bit is clear in
; every address of tiles 0..127.
INVERTED_COPY_BIT = 3
	CHECK_EQUAL ^/1 << (8 + INVERTED_COPY_BIT)/, ^/vTilesInverted - vTiles/, Check_failed_ExpandGlyphs_INVERTED_COPY_BIT_is_not_the_offset_of_vTilesInverted
	CHECK_EQUAL ^/vTiles & (2 * (vTilesInverted - vTiles) - 1)/, 0, Check_failed_ExpandGlyphs_needs_vTiles_aligned_to_twice_the_inverted_offset
ExpandGlyphs:
1$:	ld b,#8
2$:	ld a,(hl+)
	ld (de),a
	inc de
	ld (de),a
	dec de
	cpl
	set INVERTED_COPY_BIT,d ; + 0x800: the inverted copy
	ld (de),a
	inc de
	ld (de),a
	res INVERTED_COPY_BIT,d
	inc de
	dec b
	jr nz,2$
	dec c
	jr nz,1$
	ret
