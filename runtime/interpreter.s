; The bytecode interpreter: four pages of handlers, one handler per opcode, and the colour
; models' tape crossings. RunProgram (program.s) picks a page and sets up the registers.
;
; Register conventions while a program runs:
;   BC  tape cell pointer, always inside TAPE_START..TAPE_START+TAPE_SIZE-1 (on a colour model
;       0xC000..0xDFFF, with the cell's WRAM bank at 0xD000 selected: see TapeCarryColour)
;   DE  bytecode program counter (address in the bank window 0x4000..0x7FFF)
;   H   high byte of the handler page in use, never changed for good by a handler
;   L,A scratch; the dispatch overwrites both
; Nothing but the current cell is read or written by + - < > and their run forms. The serial
; interrupt may come between any two instructions; it keeps every register.
;
; The slots. Dispatch is threaded: every handler ends with its own copy of DISPATCH
; (dispatch.inc), which fetches the next opcode and jumps to the page + 2 * opcode. An opcode's
; value is thus a place, not a numbering: its handler starts at 2 * value in the page, and twice
; the gap up to the next value is its slot. Doubling costs one M-cycle per instruction but
; doubles every slot, so that the hot handlers fit without a jump (see README.md for the cycle
; counts). The values in the compiler's opcode table (ZORV_OPCODE_ROWS, src/codegen/Bytecode.h)
; are spread to give each handler the slot its code needs: 8 to 10 bytes for > < + -, 22 and 34
; for the loops, 2 for output, input and the end, which jump to code further down the page.
; OP_LEFT_N stands apart from the other run forms, at the top, where the page had room for it.
; A new opcode needs free room in the page at 2 * its value (a value of at most 0x7F, past the
; code of the handler below it). The build stops when a handler outgrows its slot (HANDLER), the
; handlers outgrow the page, or an opcode has no handler (HANDLER_PAGE).

	.module interpreter
	.include "hardware.inc"
	.include "memory.inc"
	.include "dispatch.inc"

	.globl ProgramOutput, KeyboardRead, ProgramEnd

; The opcodes (OP_RIGHT ... OP_LEFT_N) and what each does come from the compiler's opcode table,
; through compiler_constants.inc. Pointer moves wrap around the tape; cell arithmetic is modulo
; 256.

; Starts the handler of opcode op at its place in the page that begins at base, and counts it;
; the build fails when the code before it has grown past that place (the handler before it, or a
; handler placed out of opcode order).
	.macro HANDLER base, op
	.ifgt . - (base + 2 * op)
	FAIL Check_failed_handler_before_'op'_outgrew_its_slot
	.else
	.ds (base + 2 * op) - .
	.endif
	HANDLERS_IN_PAGE = HANDLERS_IN_PAGE + 1
	.endm

; The wrap with res 5,b and set 6,b works for exactly this tape: 0xC000..0xDFFF; on a colour
; model TapeCarryColour and TapeBorrowColour work for exactly bank 0 and banks 1..7 at 0xD000.
	CHECK_EQUAL TAPE_START, 0xC000, Check_failed_the_tape_wrap_needs_TAPE_START_0xC000
	CHECK_EQUAL TAPE_SIZE, 0x2000, Check_failed_the_tape_wrap_needs_TAPE_SIZE_0x2000
	CHECK_EQUAL TAPE_SIZE_COLOUR, ^/0x1000 * (TAPE_WINDOW_LAST_BANK + 1)/, Check_failed_the_colour_tape_wrap_needs_TAPE_SIZE_COLOUR_of_all_eight_banks
	CHECK_EQUAL ^/TAPE_START + 0x1000/, TAPE_WINDOW, Check_failed_the_colour_tape_wrap_needs_bank_0_below_the_window

; One handler page at high * 0x100. There are two pages, alike but for the loop jumps: with
; banked = 0 they take only the target address (the program's code lies in one bank, so the
; bank never changes); with banked = 1 they compare the target bank with hBank and select
; it when it differs. Each comes twice: with colour = 1 the rare page crossings go on to the
; colour models' bank switches. The ?-arguments give each page its own labels.
	.macro HANDLER_PAGE high, banked, colour, ?Base, ?Dispatch, ?LoopJump, ?LoopSkip, ?LoopBankSwitch, ?SelectBank, ?PageCarry, ?WrapHighBit5, ?PageBorrow, ?OutputCell, ?InputCell, ?InputDone, ?EndProgram, ?End
	.org high * 0x100
Base:
	HANDLERS_IN_PAGE = 0

; > : 10 M-cycles. Only a step into the next page (1 in 256) goes on to PageCarry.
	HANDLER Base, OP_RIGHT
	inc c
	jr z,PageCarry
	DISPATCH

; < : 15 M-cycles. Only a step into the page below (1 in 256) goes on to PageBorrow. The
; test and a dispatch would take 10 bytes of the 8-byte slot, hence the jump to the dispatch
; of +.
	HANDLER Base, OP_LEFT
	ld a,c
	dec c
	or a
	jr z,PageBorrow
	jr Dispatch

; + and - : 12 M-cycles.
	HANDLER Base, OP_INC
	ld a,(bc)
	inc a
	ld (bc),a
Dispatch:
	DISPATCH

	HANDLER Base, OP_DEC
	ld a,(bc)
	dec a
	ld (bc),a
	DISPATCH

; [ : jump past the matching ] when the cell is zero, else step over the operands.
	HANDLER Base, OP_LOOP_BEGIN
	ld a,(bc)
	or a
	jr z,LoopJump
	inc de
	inc de
	inc de
	DISPATCH

; The rare page crossings of > and >n, in the free bytes of this slot: within reach of a jr
; from >. Past the last cell the high byte becomes 0xE0; clearing bit 5 wraps it to 0xC0, and
; no tape page has bit 5 set.
PageCarry:
	.if colour
	jp TapeCarryColour
	.else
	inc b
WrapHighBit5:
	res 5,b
	DISPATCH
	.endif

; ] : jump back past the matching [ while the cell is nonzero, else step over the operands.
; The operands are target high, target low, target bank.
	HANDLER Base, OP_LOOP_END
	ld a,(bc)
	or a
	jr z,LoopSkip
LoopJump:
	.if banked
	; 29 M-cycles for a jump back; the bank register is only written when the target
	; lies in another bank than the current one.
	ld h,d
	ld l,e
	ld a,(hl+)
	ld d,a
	ld a,(hl+)
	ld e,a
	ldh a,(hBank)
	cp (hl)
	jr nz,LoopBankSwitch
	ld h,#high
	DISPATCH
	.else
	; 21 M-cycles for a jump back: the target bank is the only one there is.
	ld a,(de)
	inc de
	ld l,a
	ld a,(de)
	ld e,a
	ld d,l
	DISPATCH
	.endif
LoopSkip:
	inc de
	inc de
	inc de
	DISPATCH

; >n : 15 M-cycles; a carry into the next page costs a jump more.
	HANDLER Base, OP_RIGHT_N
	ld a,(de)
	inc de
	add a,c
	ld c,a
	jr c,PageCarry
	DISPATCH

; The rare page crossings of < and <n, in the free bytes of this slot. Below the first cell
; the high byte becomes 0xBF; setting bit 6 and then clearing bit 5 makes it 0xDF and leaves
; every tape page unchanged.
PageBorrow:
	.if colour
	jp TapeBorrowColour
	.else
	dec b
	set 6,b
	jr WrapHighBit5
	.endif

; +n and -n : 17 M-cycles.
	HANDLER Base, OP_INC_N
	ld a,(de)
	inc de
	ld l,a
	ld a,(bc)
	add a,l
	ld (bc),a
	DISPATCH

	HANDLER Base, OP_DEC_N
	ld a,(de)
	inc de
	ld l,a
	ld a,(bc)
	sub a,l
	ld (bc),a
	DISPATCH

; Output and input are rare and long: their 2-byte slots jump to code further down the page.
	HANDLER Base, OP_OUTPUT
	jr OutputCell

	HANDLER Base, OP_INPUT
	jr InputCell

; [-] : 10 M-cycles.
	HANDLER Base, OP_CLEAR
	xor a
	ld (bc),a
	DISPATCH

; Bank switch: the program goes on at the start of the named bank.
	HANDLER Base, OP_BANK_SWITCH
	ld a,(de)
	ld de,#BANK_WINDOW
; Takes A = bank, DE = address in it.
SelectBank:
	ld (rROMB),a
	ldh (hBank),a
	DISPATCH

	HANDLER Base, OP_END
	jr EndProgram

; <n : 17 M-cycles; a borrow from the page below costs a jump more.
	HANDLER Base, OP_LEFT_N
	ld a,(de)
	inc de
	ld l,a
	ld a,c
	sub a,l
	ld c,a
	jr c,PageBorrow
	DISPATCH

	.if banked
; A loop jump into another bank: HL points at the target bank, DE holds the target.
LoopBankSwitch:
	ld a,(hl)
	ld h,#high
	jr SelectBank
	.endif

; . : the cell goes to the serial ring and the console; the handler page is restored.
OutputCell:
	ld a,(bc)
	call ProgramOutput
	ld h,#high
	DISPATCH

; , : one key from the keyboard; end of input (carry set) leaves the cell as it was.
InputCell:
	push bc
	push de
	call KeyboardRead
	pop de
	pop bc
	ld h,#high
	jr c,InputDone
	ld (bc),a
InputDone:
	DISPATCH

; The end screen takes over for good.
EndProgram:
	jp ProgramEnd

End:
	CHECK_AT_MOST End, ^/Base + 0x100/, Check_failed_the_handlers_outgrew_their_page
	CHECK_EQUAL HANDLERS_IN_PAGE, OPCODE_COUNT, Check_failed_an_opcode_has_no_handler
	.endm

	.area HANDLERS (ABS)
	HANDLER_PAGE HANDLER_PAGE_ONE_BANK, 0, 0
	HANDLER_PAGE HANDLER_PAGE_BANKED, 1, 0
	HANDLER_PAGE HANDLER_PAGE_ONE_BANK_COLOUR, 0, 1
	HANDLER_PAGE HANDLER_PAGE_BANKED_COLOUR, 1, 1

	.area _CODE

; The page crossings of the colour models' tape, from the handler pages of the colour models
; (they keep H, the page). The pointer stays in 0xC000..0xDFFF; SVBK selects the bank at the
; window 0xD000..0xDFFF, and is 1 while the pointer lies in bank 0 below it. So only a step out
; of the window's top or bottom page switches banks: past the top into the next bank (past bank
; 7 to cell 0), below the bottom into the bank before (from bank 1 into bank 0, no switch; below
; cell 0 into bank 7's last page).
; TapeCarryColour: C has carried out of page B. A step of > into the next page takes 21 M-cycles
; (14 on the DMG), 38 out of the window's top into the next bank, 41 past the last cell.
TapeCarryColour:
	inc b
	ld a,b
	cp #>(TAPE_WINDOW + 0x1000)
	jr z,1$
	DISPATCH
1$:	ld b,#>TAPE_WINDOW
	ldh a,(rSVBK)
	and #SVBK_BANK_MASK
	inc a
	cp #TAPE_WINDOW_LAST_BANK + 1
	jr nz,2$
	ld b,#>TAPE_START
	ld a,#1
2$:	ldh (rSVBK),a
	DISPATCH

; TapeBorrowColour: C has borrowed from page B. A step of < into the page below takes 27 M-cycles
; (21 on the DMG), 37 out of the window's bottom into the bank before, 33 from bank 1 into bank 0,
; 35 below cell 0.
TapeBorrowColour:
	dec b
	ld a,b
	cp #>TAPE_WINDOW - 1
	jr z,1$
	cp #>TAPE_START - 1
	jr z,2$
	DISPATCH
	; Below the window: from bank 1 into bank 0, else into the bank before.
1$:	ldh a,(rSVBK)
	and #SVBK_BANK_MASK
	dec a
	jr z,3$
	ldh (rSVBK),a
	ld b,#>(TAPE_WINDOW + 0xFFF)
3$:	DISPATCH
	; Below cell 0: the last cell of bank 7.
2$:	ld b,#>(TAPE_WINDOW + 0xFFF)
	ld a,#TAPE_WINDOW_LAST_BANK
	ldh (rSVBK),a
	DISPATCH
