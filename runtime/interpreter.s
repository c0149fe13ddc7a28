; The bytecode interpreter: the handler pages, one handler per opcode, simple loops done in one
; pass, and the colour models' tape crossings. RunProgram (program.s) picks a page and sets up the
; registers.
;
; Register conventions while a program runs:
;   BC  tape cell pointer, always inside TAPE_START..TAPE_START+TAPE_SIZE-1 (on a colour model
;       0xC000..0xDFFF, with the cell's WRAM bank at 0xD000 selected: see TapeCarryColour)
;   DE  bytecode program counter (address in the bank window 0x4000..0x7FFF)
;   H   high byte of the handler page in use: the page is the interpreter's state (below)
;   L,A scratch; the dispatch overwrites both
; Nothing but the current cell is read or written by + - < > and their run forms. The serial
; and the frame interrupt may come between any two instructions; they keep every register.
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
; handlers outgrow the page, or an opcode has no handler (the page macros).
;
; The pages. A program whose code lies in one bank runs on the one-bank page, whose loop jumps
; take only the target address; one that spans banks on the banked page, whose loop jumps compare
; the target bank with hBank. When a banked `]` jumps back within the bank, the loop lies in that
; bank with every loop nested in it, so the program goes on on the within-bank page, a copy of the
; one-bank page, until a `]` leaves a loop there (then it may be back in a loop that spans banks).
;
; Simple loops. A loop whose body holds only + - < > and their runs, that ends where it started
; and changes its start cell by exactly -1 or +1 a round adds m_k * rounds to the cell at each
; offset k, leaving its start cell 0: rounds = v for a -1 loop, 256 - v for +1 (v: the start
; cell's value). Such a loop is found without a scan, by the pages:
; - `[` entering a loop goes on to the page after its own, the first-round page of the same kind.
;   There + - < > and their runs keep the page, `[` entering an inner loop too (it is the loop
;   whose first round this now is); anything else leaves for the page before (`[` skipping, `]`
;   leaving, `[-]`, `.`, `,`, a bank switch). A `]` jumping back on a first-round page thus ends
;   a round of nothing but + - < > and their runs. Unless the start cell holds 1 or 2, it stacks
;   the cell pointer, the start cell's value (and the WRAM bank) and runs the second round on
;   the second-round page.
; - That round's `]` knows: the pointer back where it was (in the same WRAM bank), and the start
;   cell one less or one more than a round before, make the loop simple; then the last-rounds
;   page walks the body once more, adding n * rounds for each +n, and the loop is done.
; - A loop that is not simple runs its other rounds the plain way. What that costs: one M-cycle
;   for the page change at each `[` entering, one more where its first instruction that is no
;   + - < > is a `[-]`, a `[` skipping or a bank switch, and only where a first round ends in a
;   jump back, the stacking and the second round's test (the runtime bench measures them).
; Every way out of the first-round, second-round and last-rounds pages goes to the family's page,
; whose high byte is one less than the first-round page's. The stack holds what the second and
; last rounds need (HRAM holds nothing of them): 4 bytes, 6 on a colour model.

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

; Counts an opcode that never runs on this page: the second-round and last-rounds pages only ever
; see a simple loop's body and its `]`. Its slot holds other code.
	.macro NEVER_HERE op
	HANDLERS_IN_PAGE = HANDLERS_IN_PAGE + 1
	.endm

	.macro PAGE_END base, ?End
End:
	CHECK_AT_MOST End, ^/base + 0x100/, Check_failed_the_handlers_outgrew_their_page
	CHECK_EQUAL HANDLERS_IN_PAGE, OPCODE_COUNT, Check_failed_an_opcode_has_no_handler
	.endm

; The wrap with res 5,b and set 6,b works for exactly this tape: 0xC000..0xDFFF; on a colour
; model TapeCarryColour and TapeBorrowColour work for exactly bank 0 and banks 1..7 at 0xD000.
	CHECK_EQUAL TAPE_START, 0xC000, Check_failed_the_tape_wrap_needs_TAPE_START_0xC000
	CHECK_EQUAL TAPE_SIZE, 0x2000, Check_failed_the_tape_wrap_needs_TAPE_SIZE_0x2000
	CHECK_EQUAL TAPE_SIZE_COLOUR, ^/0x1000 * (TAPE_WINDOW_LAST_BANK + 1)/, Check_failed_the_colour_tape_wrap_needs_TAPE_SIZE_COLOUR_of_all_eight_banks
	CHECK_EQUAL ^/TAPE_START + 0x1000/, TAPE_WINDOW, Check_failed_the_colour_tape_wrap_needs_bank_0_below_the_window

; The handlers every page shares. A step of > or >n into the next page goes on to carry, < and
; <n into the page below to borrow.

; > : 10 M-cycles. Only a step into the next page (1 in 256) goes on to carry.
	.macro STEP_RIGHT base, carry
	HANDLER base, OP_RIGHT
	inc c
	jr z,carry
	DISPATCH
	.endm

; < : 15 M-cycles. Only a step into the page below (1 in 256) goes on to borrow. The test and a
; dispatch would take 10 bytes of the 8-byte slot, hence the jump to a dispatch.
	.macro STEP_LEFT base, borrow, dispatch
	HANDLER base, OP_LEFT
	ld a,c
	dec c
	or a
	jr z,borrow
	jr dispatch
	.endm

; + and - : 12 M-cycles.
	.macro ADD_ONE base, dispatch
	HANDLER base, OP_INC
	ld a,(bc)
	inc a
	ld (bc),a
dispatch:
	DISPATCH
	.endm

	.macro SUBTRACT_ONE base
	HANDLER base, OP_DEC
	ld a,(bc)
	dec a
	ld (bc),a
	DISPATCH
	.endm

; >n : 15 M-cycles; a carry into the next page costs a jump more.
	.macro STEP_RIGHT_N base, carry
	HANDLER base, OP_RIGHT_N
	ld a,(de)
	inc de
	add a,c
	ld c,a
	jr c,carry
	DISPATCH
	.endm

; +n and -n : 17 M-cycles.
	.macro ADD_N base
	HANDLER base, OP_INC_N
	ld a,(de)
	inc de
	ld l,a
	ld a,(bc)
	add a,l
	ld (bc),a
	DISPATCH
	.endm

	.macro SUBTRACT_N base
	HANDLER base, OP_DEC_N
	ld a,(de)
	inc de
	ld l,a
	ld a,(bc)
	sub a,l
	ld (bc),a
	DISPATCH
	.endm

; <n : 17 M-cycles; a borrow from the page below costs a jump more.
	.macro STEP_LEFT_N base, borrow
	HANDLER base, OP_LEFT_N
	ld a,(de)
	inc de
	ld l,a
	ld a,c
	sub a,l
	ld c,a
	jr c,borrow
	DISPATCH
	.endm

; The rare page crossings of > and >n. Past the last cell the high byte becomes 0xE0; clearing
; bit 5 wraps it to 0xC0, and no tape page has bit 5 set.
	.macro PAGE_CARRY colour, wrap
	.if colour
	jp TapeCarryColour
	.else
	inc b
wrap:
	res 5,b
	DISPATCH
	.endif
	.endm

; The rare page crossings of < and <n. Below the first cell the high byte becomes 0xBF; setting
; bit 6 and then clearing bit 5 makes it 0xDF and leaves every tape page unchanged.
	.macro PAGE_BORROW colour, wrap
	.if colour
	jp TapeBorrowColour
	.else
	dec b
	set 6,b
	jr wrap
	.endif
	.endm

; DE = the address of a loop instruction's target: jumps there in the current bank. 21 M-cycles
; for a `]` jumping back on the one-bank page, the test of the cell included.
	.macro JUMP_TO_TARGET
	ld a,(de)
	inc de
	ld l,a
	ld a,(de)
	ld e,a
	ld d,l
	DISPATCH
	.endm

; DE = the address of a loop instruction's target: jumps there, and selects the target's bank
; (at other_bank, A = bank) when it is not hBank. Goes on on page after: 30 M-cycles for a `]`
; jumping back on the banked page, the test included (43 into another bank).
	.macro JUMP_TO_TARGET_IN_BANK after, other_bank
	ld h,d
	ld l,e
	ld a,(hl+)
	ld d,a
	ld a,(hl+)
	ld e,a
	ldh a,(hBank)
	cp (hl)
	jr nz,other_bank
	ld h,#after
	DISPATCH
	.endm

; . and , : the cell goes to the serial ring and the console, or comes from the keyboard (end of
; input, carry set, leaves it as it was); the program goes on on page after.
	.macro OUTPUT_CELL label, after
label:
	ld a,(bc)
	call ProgramOutput
	ld h,#after
	DISPATCH
	.endm

	.macro INPUT_CELL label, after, ?Done
label:
	push bc
	push de
	call KeyboardRead
	pop de
	pop bc
	ld h,#after
	jr c,Done
	ld (bc),a
Done:
	DISPATCH
	.endm

; One page of the kind that runs a program, at high * 0x100: family says how its loop jumps
; find their target (FAMILY_ONE_BANK, FAMILY_BANKED, FAMILY_WITHIN_BANK), first whether it is the
; family's first-round page (its high byte one more than the family's page), colour whether its
; rare page crossings are the colour models'. The ?-arguments give each page its own labels.
FAMILY_ONE_BANK = 0
FAMILY_BANKED = 1
FAMILY_WITHIN_BANK = 2
	.macro HANDLER_PAGE high, family, first, colour, ?Base, ?Dispatch, ?LoopJump, ?LoopSkip, ?JumpBack, ?OtherBank, ?SelectBank, ?PageCarry, ?Wrap, ?PageBorrow, ?OutputCell, ?InputCell, ?EndProgram, ?SecondRound, ?BankedSkip
	.org (high) * 0x100
Base:
	HANDLERS_IN_PAGE = 0
	; The page a program goes on with when it leaves this one: the family's own page.
	.if first
	FAMILY_PAGE = high - 1
	.else
	FAMILY_PAGE = high
	.endif
	; Of the banked family, the within-bank page; of the within-bank family, the banked page.
	WITHIN_BANK_PAGE = FAMILY_PAGE + (HANDLER_PAGE_WITHIN_BANK - HANDLER_PAGE_BANKED)
	BANKED_PAGE = FAMILY_PAGE - (HANDLER_PAGE_WITHIN_BANK - HANDLER_PAGE_BANKED)

	STEP_RIGHT Base, PageCarry
	STEP_LEFT Base, PageBorrow, Dispatch
	ADD_ONE Base, Dispatch
	SUBTRACT_ONE Base

; [ : jump past the matching ] when the cell is zero, else step over the operands: 19 M-cycles
; into the loop on a family's page (with the change to its first-round page), 18 on that one.
	HANDLER Base, OP_LOOP_BEGIN
	ld a,(bc)
	or a
	.ifeq family - FAMILY_BANKED
	jr z,BankedSkip
	.else
	jr z,LoopJump
	.endif
	inc de
	inc de
	inc de
	.ifeq first
	inc h
	.endif
	DISPATCH
PageCarry:
	PAGE_CARRY colour, Wrap

; ] : jump back past the matching [ while the cell is nonzero, else step over the operands.
; The operands are target high, target low, target bank.
	HANDLER Base, OP_LOOP_END
	ld a,(bc)
	or a
	.if first
	; Leaving falls through: 19 M-cycles, as on the family's page, where the jump is.
	jr nz,SecondRound
	inc de
	inc de
	inc de
	dec h
	DISPATCH
LoopJump:
	; [ skipping a loop, and the last rounds of a loop whose start cell is 1 or 2 after its first.
	dec h
	JUMP_TO_TARGET
	.ifeq family - FAMILY_BANKED
BankedSkip:
	; The banked page's [ tests the cell again and skips.
	dec h
	jp (hl)
	.endif
	.else
	.ifeq family - FAMILY_BANKED
	; Leaving falls through (18 M-cycles); a jump back is rare here, as it goes on to the
	; within-bank page, and costs 30.
	jr nz,JumpBack
	inc de
	inc de
	inc de
	DISPATCH
BankedSkip:
	; [ skipping a loop: the target may lie in the next bank. 30 M-cycles.
	JUMP_TO_TARGET_IN_BANK FAMILY_PAGE, OtherBank
	.else
	jr z,LoopSkip
LoopJump:
	JUMP_TO_TARGET
LoopSkip:
	inc de
	inc de
	inc de
	.ifeq family - FAMILY_WITHIN_BANK
	; The loop left may have been the one within the bank, inside one that spans banks.
	ld h,#BANKED_PAGE
	.endif
	DISPATCH
	.endif
	.endif

	STEP_RIGHT_N Base, PageCarry

PageBorrow:
	PAGE_BORROW colour, Wrap

	ADD_N Base
	SUBTRACT_N Base

; Output and input are rare and long: their 2-byte slots jump to code further down the page.
	HANDLER Base, OP_OUTPUT
	jr OutputCell

	HANDLER Base, OP_INPUT
	jr InputCell

; [-] : 10 M-cycles (11 on a first-round page, which it leaves).
	HANDLER Base, OP_CLEAR
	xor a
	ld (bc),a
	.if first
	dec h
	.endif
	DISPATCH

; Bank switch: the program goes on at the start of the named bank. Within a loop that lies in
; one bank there is none; a first-round page leaves for its family's, which does the switch.
	HANDLER Base, OP_BANK_SWITCH
	.if first
	dec h
	jp (hl)
	.else
	.ifeq family - FAMILY_WITHIN_BANK
	ld h,#BANKED_PAGE
	jp (hl)
	.else
	ld a,(de)
	ld de,#BANK_WINDOW
; Takes A = bank, DE = address in it.
SelectBank:
	ld (rROMB),a
	ldh (hBank),a
	DISPATCH
	.endif
	.endif

	HANDLER Base, OP_END
	jr EndProgram

	STEP_LEFT_N Base, PageBorrow

	; Reached by a jr from the slot of ]: first in the page's tail.
	.if first
; A jump back ends a first round that was nothing but + - < > and their runs. With 1 or 2 in
; the start cell (as many rounds left if it counts down) the loop goes on the plain way, which
; costs less than finding out; else the second round runs on the second-round page, with below
; it on the stack: (this page, the start cell's value), on a colour model the WRAM bank, then
; the cell pointer. A banked loop whose body has no bank switch lies in one bank: the second
; round needs no test of banks.
SecondRound:
	cp #3
	jr c,LoopJump
	ld l,a
	push hl
	.if colour
	ldh a,(rSVBK)
	push af
	ld h,#HANDLER_PAGE_SECOND_ROUND + HANDLER_PAGES_COLOUR
	.else
	ld h,#HANDLER_PAGE_SECOND_ROUND
	.endif
	push bc
	JUMP_TO_TARGET
	.else
	.ifeq family - FAMILY_BANKED
; ] jumping back on the banked page: within the bank, the loop lies in it with every loop
; nested in it.
JumpBack:
	JUMP_TO_TARGET_IN_BANK WITHIN_BANK_PAGE, OtherBank
; A loop jump into another bank: HL points at the target bank, DE holds the target.
OtherBank:
	ld a,(hl)
	ld h,#FAMILY_PAGE
	jr SelectBank
	.endif
	.endif

	OUTPUT_CELL OutputCell, FAMILY_PAGE
	INPUT_CELL InputCell, FAMILY_PAGE

; The end screen takes over for good.
EndProgram:
	jp ProgramEnd

	PAGE_END Base
	.endm

; The page of a simple loop's second round: the first round was nothing but + - < > and their
; runs, and so is this one. Its `]` tells whether the loop is simple (see the head of this file).
	.macro SECOND_ROUND_PAGE high, colour, ?Base, ?Dispatch, ?PageCarry, ?Wrap, ?PageBorrow, ?Leave, ?PlusOne, ?MinusOne, ?Rounds, ?NotSimple0, ?NotSimple1, ?NotSimple2
	.org (high) * 0x100
Base:
	HANDLERS_IN_PAGE = 0
	STEP_RIGHT Base, PageCarry
	STEP_LEFT Base, PageBorrow, Dispatch
	ADD_ONE Base, Dispatch
	SUBTRACT_ONE Base
	NEVER_HERE OP_LOOP_BEGIN
PageCarry:
	PAGE_CARRY colour, Wrap

; ] : the stack holds (from the top) the cell pointer, on a colour model the WRAM bank, and
; (first-round page, start cell value) from the first round's end. A zero cell ends the loop
; whatever it is. Else the loop is simple when the pointer is back at the start cell and that
; changed by -1 or +1; then, unless a single round is left, the last-rounds page does the rest
; in one pass, with (rounds left, the page after the loop) on the stack.
	HANDLER Base, OP_LOOP_END
	ld a,(bc)
	or a
	jr z,Leave
	pop hl
	ld a,l
	cp c
	jr nz,NotSimple2
	ld a,h
	cp b
	jr nz,NotSimple2
	.if colour
	pop af
	ld l,a
	ldh a,(rSVBK)
	cp l
	jr nz,NotSimple1
	.endif
	pop hl
	ld a,(bc)
	sub a,l
	inc a
	jr z,MinusOne
	cp #2
	jr nz,NotSimple0
	jr PlusOne

	STEP_RIGHT_N Base, PageCarry

PageBorrow:
	PAGE_BORROW colour, Wrap

	ADD_N Base
	SUBTRACT_N Base
	NEVER_HERE OP_OUTPUT
	NEVER_HERE OP_INPUT
	NEVER_HERE OP_CLEAR
	NEVER_HERE OP_BANK_SWITCH
	NEVER_HERE OP_END

; +1 a round: 256 - v rounds; -1 a round: v rounds.
PlusOne:
	ld a,(bc)
	cpl
	inc a
	jr Rounds
MinusOne:
	ld a,(bc)
Rounds:
	dec a
	jr z,NotSimple0
	inc a
	dec h
	ld l,h
	ld h,a
	push hl
	.if colour
	ld h,#HANDLER_PAGE_ROUNDS_LEFT + HANDLER_PAGES_COLOUR
	.else
	ld h,#HANDLER_PAGE_ROUNDS_LEFT
	.endif
	JUMP_TO_TARGET

	STEP_LEFT_N Base, PageBorrow

; The loop ends after its second round.
Leave:
	pop hl
	.if colour
	pop af
	.endif
	pop hl
	dec h
	inc de
	inc de
	inc de
	DISPATCH

; Not simple (or one round left): the other rounds the plain way, on the page the loop was
; entered from.
NotSimple2:
	.if colour
	pop af
	.endif
NotSimple1:
	pop hl
NotSimple0:
	dec h
	JUMP_TO_TARGET

	PAGE_END Base
	.endm

; The page of the rounds left of a simple loop, in one pass over its body: each +n adds n *
; rounds, each -n subtracts it, the steps are the plain ones. The stack holds (rounds left, the
; page after the loop): the rounds at SP + 1. At the `]` the start cell is 0 (it changed by
; -rounds or by 256 - rounds).
	.macro ROUNDS_LEFT_PAGE high, colour, ?Base, ?Dispatch, ?PageCarry, ?Wrap, ?PageBorrow, ?StoreCell, ?AddToCell, ?Multiply, ?Bit, ?Zero
	.org (high) * 0x100
Base:
	HANDLERS_IN_PAGE = 0
	STEP_RIGHT Base, PageCarry
	STEP_LEFT Base, PageBorrow, Dispatch

; + and - : 21 and 18 M-cycles; - runs on into the slot of [, which never runs here.
	HANDLER Base, OP_INC
	ldhl sp,#1
	ld a,(bc)
	add a,(hl)
	jr StoreCell
	HANDLER Base, OP_DEC
	ldhl sp,#1
	ld a,(bc)
	sub a,(hl)
StoreCell:
	ld (bc),a
	ld h,#high
Dispatch:
	DISPATCH
	NEVER_HERE OP_LOOP_BEGIN

PageCarry:
	PAGE_CARRY colour, Wrap

; ] : the loop is done; the program goes on after it.
	HANDLER Base, OP_LOOP_END
	pop hl
	ld h,l
	inc de
	inc de
	inc de
	DISPATCH

; A = n; leaves A = n * rounds (modulo 256), the rounds at SP + 3 here. Keeps BC and DE.
; Clobbers HL.
Multiply:
	push bc
	ld b,a
	ldhl sp,#5
	ld c,(hl)
	xor a
Bit:
	srl b
	jr nc,Zero
	add a,c
Zero:
	sla c
	inc b
	dec b
	jr nz,Bit
	pop bc
	ret

	STEP_RIGHT_N Base, PageCarry

PageBorrow:
	PAGE_BORROW colour, Wrap

	HANDLER Base, OP_INC_N
	ld a,(de)
	inc de
	call Multiply
	jr AddToCell

	HANDLER Base, OP_DEC_N
	ld a,(de)
	inc de
	call Multiply
	cpl
	inc a
AddToCell:
	ld l,a
	ld a,(bc)
	add a,l
	ld (bc),a
	ld h,#high
	DISPATCH
	NEVER_HERE OP_OUTPUT
	NEVER_HERE OP_INPUT
	NEVER_HERE OP_CLEAR
	NEVER_HERE OP_BANK_SWITCH
	NEVER_HERE OP_END

	STEP_LEFT_N Base, PageBorrow

	PAGE_END Base
	.endm

; First-round pages lie one above their family's page, the colour pages at one distance from
; the others.
	CHECK_EQUAL HANDLER_PAGE_ONE_BANK_FIRST, ^/HANDLER_PAGE_ONE_BANK + 1/, Check_failed_a_first_round_page_lies_above_its_family
	CHECK_EQUAL HANDLER_PAGE_BANKED_FIRST, ^/HANDLER_PAGE_BANKED + 1/, Check_failed_a_first_round_page_lies_above_its_family
	CHECK_EQUAL HANDLER_PAGE_WITHIN_BANK_FIRST, ^/HANDLER_PAGE_WITHIN_BANK + 1/, Check_failed_a_first_round_page_lies_above_its_family

	.area HANDLERS (ABS)
	.irp colour, 0, 1
	HANDLER_PAGE ^/HANDLER_PAGE_ONE_BANK + colour * HANDLER_PAGES_COLOUR/, FAMILY_ONE_BANK, 0, colour
	HANDLER_PAGE ^/HANDLER_PAGE_ONE_BANK_FIRST + colour * HANDLER_PAGES_COLOUR/, FAMILY_ONE_BANK, 1, colour
	HANDLER_PAGE ^/HANDLER_PAGE_BANKED + colour * HANDLER_PAGES_COLOUR/, FAMILY_BANKED, 0, colour
	HANDLER_PAGE ^/HANDLER_PAGE_BANKED_FIRST + colour * HANDLER_PAGES_COLOUR/, FAMILY_BANKED, 1, colour
	HANDLER_PAGE ^/HANDLER_PAGE_WITHIN_BANK + colour * HANDLER_PAGES_COLOUR/, FAMILY_WITHIN_BANK, 0, colour
	HANDLER_PAGE ^/HANDLER_PAGE_WITHIN_BANK_FIRST + colour * HANDLER_PAGES_COLOUR/, FAMILY_WITHIN_BANK, 1, colour
	SECOND_ROUND_PAGE ^/HANDLER_PAGE_SECOND_ROUND + colour * HANDLER_PAGES_COLOUR/, colour
	ROUNDS_LEFT_PAGE ^/HANDLER_PAGE_ROUNDS_LEFT + colour * HANDLER_PAGES_COLOUR/, colour
	.endm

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
