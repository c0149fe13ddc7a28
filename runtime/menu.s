; The program menu: lists the names from the file database, one per row, with a '>' at the
; entry under the cursor. The database at DATABASE holds (entry count - 1), high byte first,
; then 5-byte records: entry address (hi, lo), name address (hi, lo), bank.
; Entry numbers are 16 bits wide (a database of 4 KiB holds up to 584 entries).

	.include "hardware.inc"
	.include "memory.inc"

	.globl MenuShow, EntryRecord
	.globl RunProgram, LcdOff, LcdOn, ClearBgMap, WaitFrame, ReadJoypad
	.globl VramPut, VramFill, MapRowAddress, GlyphTile

MENU_MARK = '>'
MENU_NO_MARK = ' '

	.area _CODE

; MenuShow: shows the menu and runs the chosen program; a database of one entry runs that
; program at once. Never returns.
MenuShow:
	ld sp,#STACK_TOP
	ldh a,(hEntryLastHigh)
	ld b,a
	ldh a,(hEntryLastLow)
	or b
	jr nz,1$
	ld hl,#0
	jp RunProgram
1$:	call LcdOff
	call ClearBgMap
	xor a
	ldh (rSCY),a
	ldh (hKeyboardShown),a
	call MenuDrawPage
	call LcdOn
	ld a,#STATE_MENU
	ldh (hRuntimeState),a
MenuLoop:
	call WaitFrame
	call ReadJoypad
	ld c,a
	and #PAD_A | PAD_START
	jr nz,MenuRun
	bit 6,c                 ; PAD_UP
	jr nz,MenuUp
	bit 7,c                 ; PAD_DOWN
	jr nz,MenuDown
	jp MenuLoop

MenuRun:
	ld hl,#hButtonEvents
	inc (hl)
	call LoadCursor
	jp RunProgram

MenuUp:
	ld hl,#hButtonEvents
	inc (hl)
	call LoadCursor
	ld a,h
	or l
	jp z,MenuLoop
	ld a,#MENU_NO_MARK
	call MenuMark
	call LoadCursor
	dec hl
	call StoreCursor
	call LoadTop
	; Cursor above the first row shown: the page starts at the cursor.
	ld a,l
	sub a,e
	ld a,h
	sbc a,d
	jr nc,MarkAndLoop
	ld d,h
	ld e,l
	jr NewPage

MenuDown:
	ld hl,#hButtonEvents
	inc (hl)
	call LoadCursor
	ldh a,(hEntryLastLow)
	cp l
	jr nz,1$
	ldh a,(hEntryLastHigh)
	cp h
	jp z,MenuLoop
1$:	ld a,#MENU_NO_MARK
	call MenuMark
	call LoadCursor
	inc hl
	call StoreCursor
	call LoadTop
	; Cursor below the last row shown: the page moves down one entry.
	ld a,l
	sub a,e
	ld l,a
	ld a,h
	sbc a,d
	jr nz,2$
	ld a,l
	cp #SCREEN_ROWS
	jr c,MarkAndLoop
2$:	inc de
NewPage:
	ld a,d
	ldh (hMenuTopHigh),a
	ld a,e
	ldh (hMenuTopLow),a
	call MenuDrawPage
	jp MenuLoop
MarkAndLoop:
	ld a,#MENU_MARK
	call MenuMark
	jp MenuLoop

; LoadCursor: Leaves HL = menu cursor. Clobbers A.
LoadCursor:
	ldh a,(hMenuCursorHigh)
	ld h,a
	ldh a,(hMenuCursor)
	ld l,a
	ret

; StoreCursor: Takes HL = new menu cursor. Clobbers A.
StoreCursor:
	ld a,h
	ldh (hMenuCursorHigh),a
	ld a,l
	ldh (hMenuCursor),a
	ret

; LoadTop: Leaves DE = first entry on the page. Clobbers A.
LoadTop:
	ldh a,(hMenuTopHigh)
	ld d,a
	ldh a,(hMenuTopLow)
	ld e,a
	ret

; MenuMark: draws the mark column of the cursor's row. Takes A = tile. The cursor must be on
; the page. Clobbers AF, B, DE, HL.
MenuMark:
	push af
	call LoadCursor
	call LoadTop
	ld a,l
	sub a,e
	call MapRowAddress
	pop af
	jp VramPut

; MenuDrawPage: draws all rows of the page. Clobbers AF, BC, DE, HL.
MenuDrawPage:
	xor a
1$:	push af
	call MenuDrawRow
	pop af
	inc a
	cp #SCREEN_ROWS
	jr nz,1$
	ret

; MenuDrawRow: draws one screen row: mark and name of entry (top + row), or blanks past the
; last entry. Takes A = screen row. Clobbers AF, BC, DE, HL.
MenuDrawRow:
	ld c,a
	call LoadTop
	ld a,e
	add a,c
	ld e,a
	ld a,d
	adc a,#0
	ld d,a
	ld a,c
	call MapRowAddress
	ldh a,(hEntryLastLow)
	sub a,e
	ldh a,(hEntryLastHigh)
	sbc a,d
	jr c,BlankRow
	ldh a,(hMenuCursor)
	cp e
	jr nz,1$
	ldh a,(hMenuCursorHigh)
	cp d
	jr nz,1$
	ld a,#MENU_MARK
	jr 2$
1$:	ld a,#MENU_NO_MARK
2$:	call VramPut
	push hl
	ld h,d
	ld l,e
	call EntryRecord
	inc hl
	inc hl
	ld a,(hl+)
	ld d,a
	ld e,(hl)
	pop hl
	; Names hold at most 19 bytes, exactly the columns right of the mark.
	ld c,#SCREEN_COLUMNS - 1
3$:	ld a,(de)
	or a
	jr z,4$
	inc de
	call GlyphTile
	call VramPut
	dec c
	jr nz,3$
	ret
4$:	xor a
	jp VramFill
BlankRow:
	xor a
	ld c,#SCREEN_COLUMNS
	jp VramFill

; EntryRecord: Takes HL = 0-based entry index. Leaves HL = address of its database record.
; Clobbers DE.
EntryRecord:
	ld d,h
	ld e,l
	add hl,hl
	add hl,hl
	add hl,de
	ld de,#DATABASE + 2
	add hl,de
	ret
