; The Game Boy Color and Advance: double speed, the colour palettes and the maps' attributes. The
; DMG and the Super Game Boy never come here; they keep BGP's greys and normal speed.

	.module colour
	.include "hardware.inc"
	.include "memory.inc"

	.globl ColourStart, VramSetAttributes, VramFill

	.area _CODE

; ColourStart: switches to double speed, writes the background palettes and gives every map cell
; the ink palette. Only on a colour model, with the LCD off (palette RAM and VRAM are free) and
; no interrupt enabled: an interrupt would end the STOP that performs the switch. Leaves VRAM
; bank 0 selected. Clobbers AF, C, HL.
ColourStart:
	; The switch takes place at the STOP, with no joypad line selected (a held button would
	; end it at once).
	ld a,#P1_NONE
	ldh (rP1),a
	ld a,#KEY1_ARM
	ldh (rKEY1),a
	stop
	ld a,#BCPS_AUTO_INCREMENT
	ldh (rBCPS),a
	ld hl,#Palettes
	ld c,#PalettesEnd - Palettes
1$:	ld a,(hl+)
	ldh (rBCPD),a
	dec c
	jr nz,1$
	; Real hardware does not promise zero attributes at power-up.
	ld a,#1
	ldh (rVBK),a
	ld hl,#vBgMap
2$:	xor a
	ld (hl+),a
	ld a,h
	cp #>vMapsEnd
	jr nz,2$
	CHECK_EQUAL ATTR_INK, 0, Check_failed_ColourStart_clears_the_attributes_to_ATTR_INK_0
	xor a
	ldh (rVBK),a
	ret

; VramSetAttributes: gives C map cells from HL on the attribute A (ATTR_INK, ATTR_ACCENT), for
; the tiles there or put there later; they keep it until it is set again. On the DMG it does
; nothing: there the same addresses hold the tiles. Waits for the LCD as VramPut does.
; Takes A = attribute, HL = map address (vBgMap..vMapsEnd - 1), C = count (1..255).
; Clobbers AF, B, C, HL.
VramSetAttributes:
	ld b,a
	ldh a,(hModel)
	or a
	ret z
	ld a,#1
	ldh (rVBK),a
	ld a,b
	call VramFill
	xor a
	ldh (rVBK),a
	ret

; A colour of BGR555 palette RAM, each component 0..31, low byte first.
	.macro COLOUR red, green, blue
	.db <(red | (green << 5) | (blue << 10)), >(red | (green << 5) | (blue << 10))
	.endm

; Colours 0..3 as the tiles use them: 0 the ground, 3 the ink (the font has only these two, and
; the keyboard cursor's inverted tiles swap them).
Palettes:
	; PALETTE_INK: a dark blue-black on cream
	COLOUR 31, 30, 26
	COLOUR 22, 22, 20
	COLOUR 11, 12, 14
	COLOUR 3, 4, 8
	; PALETTE_ACCENT: a deep red on the same cream, for the selection, the cursor, the caret and
	; the bars (inverted tiles: cream on the red). Each colour as bright as the ink palette's of
	; the same number, so that the four shades of the Game Boy read the same from either.
	COLOUR 31, 30, 26
	COLOUR 31, 18, 12
	COLOUR 22, 6, 3
	COLOUR 11, 1, 1
PalettesEnd:
	CHECK_EQUAL ^/PalettesEnd - Palettes/, ^/(PALETTE_ACCENT + 1) * 8/, Check_failed_ColourStart_writes_every_palette_up_to_PALETTE_ACCENT
